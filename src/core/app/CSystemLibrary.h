#pragma once

// A system library opened by its name with its interface version (as the dynamic linker would look it
// up) when it is first needed rather than at program start. It is never closed: the functions looked
// up in it stay usable for the rest of the run.

namespace nubo {

class CSystemLibrary {
public:
    explicit CSystemLibrary(const char *soname);
    CSystemLibrary(const CSystemLibrary &) = delete;
    CSystemLibrary &operator=(const CSystemLibrary &) = delete;

    // Looks a function up by its name; false when the library is not loaded or lacks it.
    template <class Function> bool Resolve(const char *name, Function &function) const
    {
        // POSIX guarantees that the symbol's address converts to a function pointer.
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

private:
    void *Symbol(const char *name) const;

    void *m_pHandle = nullptr;
};

} // namespace nubo

#pragma once

// Runs a printer batch's slow work (the link's exchanges, the snapshot files, the read-back) on a
// thread of its own, while the window's thread keeps turning its event loop: the windows repaint, and
// the accessibility tree and the desktop's ping are answered. The caller shows the progress window
// (application-modal) first, so no other window takes input meanwhile.
//
// What the work asks of the windows (questions, the progress window's steps, a repaint) comes back to
// the window's thread through OnWindowThread, and the work waits there for the answer. So the window's
// thread runs one thing at a time: either its event loop, or a call the work handed it.
//
// Without an application object, or when Run is called away from the window's thread (the command-line
// tool, core tests), the work simply runs where it is called.

#include <functional>
#include <optional>
#include <type_traits>

namespace nubo {

class CBatchWorker {
public:
    // Runs work on a worker thread and returns once it has returned. While a modal window is up the
    // event loop of the window's thread turns meanwhile; while none is (the moment between a question
    // and the progress window showing again) the thread only serves the work's calls, so nothing
    // reaches a window behind. An exception of the work is thrown again here.
    static void Run(const std::function<void()> &work);

    // Runs call on the window's thread and returns its result: at once when called there, else handed
    // to that thread while the caller waits.
    template <typename Call> static std::invoke_result_t<Call &> OnWindowThread(Call &&call)
    {
        using Result = std::invoke_result_t<Call &>;
        if constexpr (std::is_void_v<Result>) {
            Hand([&call]() { call(); });
        } else {
            std::optional<Result> result;
            Hand([&call, &result]() { result.emplace(call()); });
            return std::move(*result);
        }
    }

    // True on the window's thread, and when there is no application object.
    static bool OnWindowThreadNow();

    // True on the window's thread while a worker runs its work (and does not wait for this thread).
    static bool Working();
    // Runs call (on the window's thread) once no worker is in the middle of its work: at once when none
    // is, else when the work has ended, or earlier while the work waits for a question to be answered.
    // For what must not happen under a running exchange, such as unloading the printer library.
    static void WhenWorkWaits(std::function<void()> call);

private:
    static void Hand(const std::function<void()> &call);
};

} // namespace nubo

/*
 * Loads a shared library with its symbols bound at once; lookups give null if that failed.
 */
#include "CSystemLibrary.h"

#include <dlfcn.h>

namespace nubo {

CSystemLibrary::CSystemLibrary(const char *soname) : m_pHandle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void *CSystemLibrary::Symbol(const char *name) const
{
    return m_pHandle ? dlsym(m_pHandle, name) : nullptr;
}

} // namespace nubo

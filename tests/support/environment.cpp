/*
 * Sets and unsets a variable in the C runtime's environment and, on Windows, also in the process's
 * own, so getenv and GetEnvironmentVariable agree.
 */
#include "support/environment.h"

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
    ::SetEnvironmentVariableA(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

void UnsetEnv(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
    ::SetEnvironmentVariableA(name, nullptr);
#else
    ::unsetenv(name);
#endif
}

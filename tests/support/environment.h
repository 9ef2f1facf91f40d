#pragma once
// Setting and removing environment variables of the test process, on Linux and under Windows alike.
#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

inline void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    // The C library's copy and the process's own, which GetEnvironmentVariableW reads.
    _putenv_s(name, value.c_str());
    ::SetEnvironmentVariableA(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
    ::SetEnvironmentVariableA(name, nullptr);
#else
    ::unsetenv(name);
#endif
}

// A variable set, or with no value removed, for as long as the object lives; what was there
// before comes back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) SetEnv(name, *value);
        else UnsetEnv(name);
    }
    ~ScopedEnv() {
        if (old_) SetEnv(name_, *old_);
        else UnsetEnv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

#pragma once
// Setting and removing environment variables of the test process, on Linux and under Windows alike.
#include <cstdlib>
#include <optional>
#include <string>

// The C library's copy and, on Windows, the process's own, which GetEnvironmentVariableW reads.
void SetEnv(const char* name, const std::string& value);
void UnsetEnv(const char* name);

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

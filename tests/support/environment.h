#pragma once
// Environment variables of the test process, on Linux and under Windows alike: set for as long as
// an object lives, and put back as they were afterwards.
#include <optional>
#include <string>

// The variable as the C library and the system both see it (GetEnvironmentVariableW reads a copy
// of its own), for the rest of the run: a test changes one with ChangedVariable.
void SetEnv(const char* name, const std::string& value);
void UnsetEnv(const char* name);

// The variable holds value (or is removed, for none) while the object lives; what it held before
// comes back when the object goes, however often Set changed it meanwhile.
class ChangedVariable {
public:
    ChangedVariable(const char* name, const std::optional<std::string>& value);
    // Left as it is until Set.
    explicit ChangedVariable(const char* name);
    ~ChangedVariable() { Set(old_); }
    ChangedVariable(const ChangedVariable&) = delete;
    ChangedVariable& operator=(const ChangedVariable&) = delete;

    void Set(const std::optional<std::string>& value) const;

private:
    const char* name_;
    std::optional<std::string> old_;
};

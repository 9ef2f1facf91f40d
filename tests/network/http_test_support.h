#pragma once
// What the HTTP tests look at: the body, the failure as "<class>: <message>", and the progress
// events as lines of text.
#include <string>
#include <typeinfo>
#include <vector>

#include "base/exception.h"
#include "base/type_name.h"
#include "network/memory_stream.h"
#include "network/net_http.h"

inline std::string ClassName(const std::exception& e) { return ReadableTypeName(typeid(e).name()); }

inline std::string Text(const TMemoryStream& stream) {
    const auto bytes = stream.Memory();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct Outcome {
    std::string body;
    std::string error;  // empty on success
};

// One GET into a fresh stream.
inline Outcome Fetch(TNetHTTP& http, const std::u16string& url) {
    TMemoryStream stream;
    Outcome outcome;
    try {
        http.Get(url, stream);
    } catch (const Exception& e) {
        outcome.error = ClassName(e) + ": " + e.what();
    }
    outcome.body = Text(stream);
    return outcome;
}

// "begin N", "work N", "end": the events as they fired.
class ProgressTrace {
public:
    explicit ProgressTrace(TNetHTTP& http) {
        http.OnWorkBegin = [this, &http](TNetComponent& sender, TWorkMode, std::int64_t size) {
            Add(sender, http, "begin " + std::to_string(size));
        };
        http.OnWork = [this, &http](TNetComponent& sender, TWorkMode, std::int64_t count) {
            Add(sender, http, "work " + std::to_string(count));
        };
        http.OnWorkEnd = [this, &http](TNetComponent& sender, TWorkMode) { Add(sender, http, "end"); };
    }
    std::vector<std::string> events;

private:
    void Add(TNetComponent& sender, TNetHTTP& http, std::string event) {
        if (&sender != &http) event += " (from another sender)";
        events.push_back(std::move(event));
    }
};

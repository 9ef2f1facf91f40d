#pragma once
// The base of every network component: progress ("work") counters per direction and the
// events that report them, optionally forwarded to another component, the work target.
#include <array>
#include <cstdint>
#include <functional>

enum class TWorkMode { wmRead, wmWrite };

class TNetComponent;

using TWorkBeginEvent = std::function<void(TNetComponent& sender, TWorkMode mode, std::int64_t workCountMax)>;
using TWorkEvent = std::function<void(TNetComponent& sender, TWorkMode mode, std::int64_t workCount)>;
using TWorkEndEvent = std::function<void(TNetComponent& sender, TWorkMode mode)>;

class TNetComponent {
public:
    TNetComponent() = default;
    virtual ~TNetComponent() = default;
    TNetComponent(const TNetComponent&) = delete;
    TNetComponent& operator=(const TNetComponent&) = delete;

    TWorkBeginEvent OnWorkBegin;
    TWorkEvent OnWork;
    TWorkEndEvent OnWorkEnd;

    // Spans nest: only the outermost one fires OnWorkBegin and OnWorkEnd and resets the count,
    // so a body read in pieces reports one running count.
    void BeginWork(TWorkMode mode, std::int64_t size = 0);
    void DoWork(TWorkMode mode, std::int64_t count);
    void EndWork(TWorkMode mode);

    // Progress calls go to the target instead, so its events fire with the target as sender.
    void SetWorkTarget(TNetComponent* target) { workTarget_ = target; }

private:
    struct Counter {
        int level = 0;
        std::int64_t size = 0;
        std::int64_t count = 0;
    };
    Counter& CounterFor(TWorkMode mode) { return counters_[static_cast<int>(mode)]; }

    std::array<Counter, 2> counters_{};
    TNetComponent* workTarget_ = nullptr;
};

// One span of work: ends it on every way out, as OnWorkEnd promises. An end that is reached by
// an exception must not raise again from the destructor, so its own failure is dropped then.
class TWorkSpan {
public:
    TWorkSpan(TNetComponent& component, TWorkMode mode, std::int64_t size);
    ~TWorkSpan() noexcept(false);
    TWorkSpan(const TWorkSpan&) = delete;
    TWorkSpan& operator=(const TWorkSpan&) = delete;

private:
    void EndQuietly() noexcept;

    TNetComponent& component_;
    TWorkMode mode_;
    int uncaught_;
};

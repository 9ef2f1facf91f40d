#include "network/net_component.h"

#include <exception>

void TNetComponent::BeginWork(TWorkMode mode, std::int64_t size) {
    if (workTarget_) return workTarget_->BeginWork(mode, size);
    Counter& c = CounterFor(mode);
    if (++c.level != 1) return;
    c.count = 0;
    c.size = size;
    if (OnWorkBegin) OnWorkBegin(*this, mode, size);
}

void TNetComponent::DoWork(TWorkMode mode, std::int64_t count) {
    if (workTarget_) return workTarget_->DoWork(mode, count);
    Counter& c = CounterFor(mode);
    if (c.level < 1) return;
    c.count += count;
    if (OnWork) OnWork(*this, mode, c.count);
}

// The level falls before the event fires, so a handler that raises cannot leave it raised.
void TNetComponent::EndWork(TWorkMode mode) {
    if (workTarget_) return workTarget_->EndWork(mode);
    Counter& c = CounterFor(mode);
    if (c.level < 1) return;
    if (--c.level == 0 && OnWorkEnd) OnWorkEnd(*this, mode);
}

TWorkSpan::TWorkSpan(TNetComponent& component, TWorkMode mode, std::int64_t size)
    : component_(component), mode_(mode), uncaught_(std::uncaught_exceptions()) {
    try {
        component_.BeginWork(mode_, size);
    } catch (...) {
        EndQuietly();
        throw;
    }
}

void TWorkSpan::EndQuietly() noexcept {
    try {
        component_.EndWork(mode_);
    } catch (...) {
    }
}

TWorkSpan::~TWorkSpan() noexcept(false) {
    if (std::uncaught_exceptions() == uncaught_)
        component_.EndWork(mode_);
    else
        EndQuietly();
}

#pragma once
// A COM apartment on the calling thread for as long as the object lives: the shell may hand a
// call to extensions that need one.
#include "platform/win32/windows_api.h"

namespace platform::win32 {

class ComApartment {
public:
    ComApartment() : started_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (started_) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool started_;
};

}  // namespace platform::win32

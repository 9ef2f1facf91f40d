/*
 * One engine, seeded once from random_device, serves every call under a mutex. Each tag is the
 * first eight of sixteen hex digits.
 */
#include "platform/random_tag.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace platform {

std::string RandomTag() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    const std::lock_guard lock(mutex);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(engine()));
    return std::string(text, 8);
}

}  // namespace platform

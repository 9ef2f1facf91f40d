#pragma once
// What every program of the system sets up for its whole process before it does anything else.
namespace platform {

// A write past a file-size limit fails with an error the caller reports, like a full disk,
// instead of ending the process without a word.
void PrepareProcess();

}  // namespace platform

#pragma once
// What every program of the system sets up for its whole process before it does anything else, and
// what it asks about the process it runs in.
namespace platform {

// A write past a file-size limit fails with an error the caller reports, like a full disk,
// instead of ending the process without a word.
void PrepareProcess();

// Whether standard error goes to a terminal a user watches, rather than to a file or a pipe.
bool StandardErrorIsTerminal();

}  // namespace platform

#pragma once
// vorlnet put FILE ftp://USER[:PASSWORD]@HOST[:PORT]/FOLDER [-v] [--ascii]: the publishing upload.

inline constexpr const char* kPutUsage = "       vorlnet put FILE ftp://USER[:PASSWORD]@HOST[:PORT]/FOLDER [-v] [--ascii]\n";

// Exit 0 on success, 1 on a failure (its message on standard error), 2 on bad arguments.
int RunPut(int argc, char** argv);

#pragma once
// vorlnet sign KEY.pem FILE...: the publisher signs the files of the update folder.
// vorlnet verify FILE [--key PUBLIC.pem]: anyone checks one as the updater will.

inline constexpr const char* kSignUsage = "       vorlnet sign KEY.pem FILE...\n"
                                          "       vorlnet verify FILE [--key PUBLIC.pem]\n";

// Exit 0 on success, 1 on a failure (its message on standard error), 2 on bad arguments.
int RunSign(int argc, char** argv);
// Exit 0 when the file is signed, 1 when it is not or cannot be checked (the reason on standard
// error), 2 on bad arguments.
int RunVerify(int argc, char** argv);

#pragma once
// vorlnet mail: a test crash report through the updater's own mail sender.

// argv[1] is "mail"; returns the exit code.
int RunMail(int argc, char** argv);

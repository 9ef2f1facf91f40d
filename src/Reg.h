#pragma once
// The settings in the registry of the current user, key "\Software\TallmerePLX", section
// "FilePaths". Both raise the registry errors to their caller.

// Fills DownloadDir, SmtpHost, SmtpUserId and SmtpPassword, with their defaults where absent.
void LoadSettings();
// Stores DownloadDir; the other settings are never written.
void SaveSettings();

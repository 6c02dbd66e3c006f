// Opening the files the game reads: its pictures, sounds and data files, and the settings.
// Plain POSIX, shared by the game, both backends and the desktop code.
#pragma once

#include <cstdio>
#include <string>

namespace plat {

// The largest picture, sound or data file the game reads: 128 MB. The game's own are at
// most a few megabytes, and its world file, the largest, 16 MB; a picture reads at most 64 MB
// of pixels.
constexpr long long filelimit = 128LL << 20;

// Opens `name` for reading when it is a regular file of at most `limit` bytes. The open
// never waits (a FIFO by that name would block it until a writer came), and what is there
// but no regular file is closed again unread. `follow`: through a symbolic link (the player's
// folder reaches the installed files by links); otherwise a link is refused too.
// The descriptor, or -1 with errno: ENOENT nothing there, EINVAL not a regular file (ELOOP
// a link, when not followed), EFBIG larger than `limit`, else the open's own error.
int openregular(const char* name, long long limit, bool follow = true);
// The same as a stdio stream for reading (null with errno as above).
std::FILE* fopenregular(const char* name, long long limit);

// Why a file could not be opened (errno as above), for a message after the file's name: "it
// is not a regular file", "it is larger than 128 MB", "it is a symbolic link", or the
// system's own words.
std::string whynot(int err, long long limit = filelimit);

}  // namespace plat

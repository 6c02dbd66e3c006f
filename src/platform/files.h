// Opening the files the game reads (its pictures, sounds and data files, and the settings),
// and making the temporaries that its saves and settings are written to. Plain POSIX, shared
// by the game, both backends and the desktop code.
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

// A name for a temporary beside `base`: `base` ".tmp" and six letters drawn at random (from
// the process number and `attempt` when the system gives no random bytes).
std::string tempname(const std::string& base, int attempt);
// Creates a temporary file of this process's own beside `base`, for writing: always a new
// file (never one that was there, never by way of a link), under a name no other writer of
// `base` uses, so two writers never write, rename or remove each other's temporary. The
// descriptor with the name in `name`; -1 when none can be made.
int createtemp(const std::string& base, std::string& name);

}  // namespace plat

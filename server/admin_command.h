#pragma once
// `hopball-server admin ...`: the moderation commands (moderation.h) on the board's database.
namespace hop::server {

// argv[0] is "admin". Prints what each command changed; 0, or 1 when its input was wrong or the
// database could not be used (with the reason on stderr).
int AdminMain(int argc, char** argv);

}  // namespace hop::server

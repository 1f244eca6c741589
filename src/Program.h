#pragma once

namespace Program {
// Process entry: hands a second start's activation to the running app, else runs the app.
int Main(int argc, char **argv);
} // namespace Program

#pragma once
// The standard streams of the command-line program.

namespace platform {

enum class standard_stream { input, output, error };

// Whether the stream is an interactive terminal (a console on Windows; the
// NUL device and files are none).
bool is_terminal(standard_stream stream);

// Bytes written reach the stream unchanged (no CR before each LF on
// Windows), and a console shows the program's UTF-8 texts.
void prepare_standard_streams();

// Writes all of `count` bytes to standard output, going on after
// interruptions; false on an error (errno says which).
bool write_standard_output(const char* data, long long count);

}  // namespace platform

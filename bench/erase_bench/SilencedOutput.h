#pragma once
// Standard output sent to /dev/null while the object lives, so that the engine's log lines do not
// mix with the benchmark's one line of figures.

class SilencedOutput {
public:
    SilencedOutput();
    ~SilencedOutput();
    SilencedOutput(const SilencedOutput&) = delete;
    SilencedOutput& operator=(const SilencedOutput&) = delete;

private:
    int m_saved = -1;
    int m_devNull = -1;
};

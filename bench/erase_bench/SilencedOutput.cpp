// Standard output redirected to /dev/null and back; see SilencedOutput.h.
#include "SilencedOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

SilencedOutput::SilencedOutput()
{
    // Text buffered before the redirect is flushed first, so it still reaches the real output.
    std::fflush(stdout);
    m_saved = dup(STDOUT_FILENO);
    m_devNull = open("/dev/null", O_WRONLY);
    // The redirect happens only when both descriptors opened; otherwise output goes on unsilenced.
    if (m_saved >= 0 && m_devNull >= 0)
        dup2(m_devNull, STDOUT_FILENO);
}

SilencedOutput::~SilencedOutput()
{
    // Text written while silenced is flushed before the restore, so it lands in /dev/null.
    std::fflush(stdout);
    if (m_saved >= 0 && m_devNull >= 0)
        dup2(m_saved, STDOUT_FILENO);
    if (m_devNull >= 0)
        close(m_devNull);
    if (m_saved >= 0)
        close(m_saved);
}

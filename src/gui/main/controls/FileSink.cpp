#include "gui/main/controls/FileSink.h"

#include <algorithm>

namespace plovera::gui {

FileSink::FileSink(const QString& path, Lines lines, Access access)
    : m_file(path)
    , m_ok(m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    , m_countLines(lines == Lines::Counted)
{
    // Set on the temporary file before a byte is written; the rename keeps it.
    if (m_ok && access == Access::OwnerOnly)
        m_ok = m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool FileSink::append(std::string_view bytes)
{
    if (m_countLines && !bytes.empty()) {
        m_lineFeeds += std::count(bytes.begin(), bytes.end(), '\n');
        m_openLine = bytes.back() != '\n';
    }
    for (std::size_t done = 0; m_ok && done < bytes.size();) {
        const qint64 n = m_file.write(bytes.data() + done, qint64(bytes.size() - done));
        m_ok = n > 0;
        done += std::size_t(std::max<qint64>(n, 0));
    }
    return m_ok;
}

void FileSink::write(std::string_view bytes)
{
    if (!append(bytes))
        throw WriteFailed(m_file.errorString().toStdString());
}

bool FileSink::commit(QString* errorString)
{
    m_ok = m_ok && m_file.commit();
    if (!m_ok && errorString)
        *errorString = m_file.errorString();
    return m_ok;
}

} // namespace plovera::gui

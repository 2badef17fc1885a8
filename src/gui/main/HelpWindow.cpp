#include "gui/main/HelpWindow.h"

#include "core/text.h"
#include "gui/main/controls/Controls.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace plovera::gui {

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgHelp"));
    setWindowTitle(qs(text::kHelpTitle));
    setModal(false);
    m_text = named(new QTextBrowser(this), "txtHelp");
    m_text->setOpenExternalLinks(false);
    QFile page(QStringLiteral(":/plovera/help.md"));
    if (page.open(QIODevice::ReadOnly))
        m_text->setMarkdown(QString::fromUtf8(page.readAll()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(560, 620);
}

} // namespace plovera::gui

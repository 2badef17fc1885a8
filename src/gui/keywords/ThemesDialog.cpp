#include "gui/keywords/ThemesDialog.h"

#include "core/text.h"
#include "core/themes/ThemeGrouping.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/Label.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace plovera::gui {

namespace {
// The theme's own text, beside the caption with its count.
constexpr int kThemeRole = Qt::UserRole;
} // namespace

ThemesDialog::ThemesDialog(QWidget* parent, std::shared_ptr<const KeywordLines> keywords,
    std::string language, const std::vector<std::string>& themes, bool unthemedAutomatic)
    : QDialog(parent)
    , m_keywords(std::move(keywords))
    , m_language(std::move(language))
{
    setObjectName(QStringLiteral("dlgThemes"));
    setWindowTitle(qs(text::kThemesTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qs(text::kThemesIntro), this));

    auto* middle = new QHBoxLayout;
    m_list = named(new QListWidget(this), "lstThemes");
    m_list->setMinimumSize(360, 280);
    middle->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    const auto button = [&](const char* name, std::string_view caption) {
        auto* b = named(new QPushButton(qs(caption), this), name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* up = button("cmdThemeUp", text::kThemesUp);
    QPushButton* down = button("cmdThemeDown", text::kThemesDown);
    QPushButton* remove = button("cmdRemoveTheme", text::kThemesRemove);
    QPushButton* proposeButton = button("cmdProposeThemes", text::kThemesPropose);
    buttons->addStretch();
    middle->addLayout(buttons);
    layout->addLayout(middle);

    auto* adding = new QHBoxLayout;
    m_newTheme = named(new QLineEdit(this), "txtTheme");
    adding->addWidget(m_newTheme);
    QPushButton* add = named(new QPushButton(qs(text::kThemesAdd), this), "cmdAddTheme");
    adding->addWidget(add);
    layout->addLayout(adding);

    m_left = named(new Label(QString(), this), "lblThemesLeft");
    m_left->setMinimumWidth(360);
    layout->addWidget(m_left);
    m_unthemedAutomatic
        = named(new QCheckBox(qs(text::kThemesAutomaticRest), this), "chkUnthemedAutomatic");
    m_unthemedAutomatic->setChecked(unthemedAutomatic);
    layout->addWidget(m_unthemedAutomatic);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdThemesOk"));
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(up, &QPushButton::clicked, this, [this] { moveTheme(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveTheme(1); });
    connect(remove, &QPushButton::clicked, this, &ThemesDialog::removeTheme);
    connect(proposeButton, &QPushButton::clicked, this, &ThemesDialog::propose);
    connect(add, &QPushButton::clicked, this, &ThemesDialog::addTheme);
    connect(m_newTheme, &QLineEdit::returnPressed, this, &ThemesDialog::addTheme);

    if (themes.empty()) {
        propose();
    } else {
        for (const std::string& theme : themes) {
            auto* item = new QListWidgetItem(m_list);
            item->setData(kThemeRole, qs(theme));
        }
        recount();
    }
}

std::vector<std::string> ThemesDialog::themes() const
{
    std::vector<std::string> out;
    for (int i = 0; i < m_list->count(); ++i)
        out.push_back(m_list->item(i)->data(kThemeRole).toString().toStdString());
    return out;
}

bool ThemesDialog::unthemedAutomatic() const
{
    return m_unthemedAutomatic->isChecked();
}

void ThemesDialog::propose()
{
    m_list->clear();
    for (const themes::ThemeCount& theme : themes::proposedThemes(*m_keywords, m_language)) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(kThemeRole, qs(theme.theme));
    }
    recount();
}

void ThemesDialog::addTheme()
{
    const QString theme = m_newTheme->text().trimmed();
    if (theme.isEmpty())
        return;
    auto* item = new QListWidgetItem(m_list);
    item->setData(kThemeRole, theme);
    m_newTheme->clear();
    m_list->setCurrentItem(item);
    recount();
}

void ThemesDialog::removeTheme()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    delete m_list->takeItem(row);
    recount();
}

void ThemesDialog::moveTheme(int by)
{
    const int row = m_list->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    m_list->setCurrentItem(item);
    recount();
}

void ThemesDialog::recount()
{
    const std::vector<std::string> all = themes();
    std::int64_t unthemed = 0;
    const std::vector<std::int64_t> counts
        = themes::chosenThemeCounts(*m_keywords, all, m_language, unthemed);
    for (int i = 0; i < m_list->count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_list->item(i)->setText(qs(themes::themeCountCaption(all[at], counts[at])));
    }
    m_left->setCaption(qs(themes::unthemedCaption(unthemed)));
}

} // namespace plovera::gui

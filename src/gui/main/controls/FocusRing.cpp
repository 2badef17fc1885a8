#include "gui/main/controls/FocusRing.h"

#include "gui/main/controls/FontsAndColours.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace plovera::gui {

namespace {

constexpr const char* kOwnRing = "ploveraOwnFocusRing";

// A band of FocusRing::kWidth along the inside of its rectangle, masked to that band so that
// it covers nothing else of the control under it, and transparent for the mouse.
class RingWidget final : public QWidget {
public:
    explicit RingWidget(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setBand(const QRect& geometry)
    {
        setGeometry(geometry);
        const QRect inner = rect().adjusted(
            FocusRing::kWidth, FocusRing::kWidth, -FocusRing::kWidth, -FocusRing::kWidth);
        setMask(QRegion(rect()).subtracted(QRegion(inner)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QWidget* under = parentWidget();
        QPainter painter(this);
        painter.fillRect(
            rect(), FocusRing::colourOn(under->palette().color(under->backgroundRole())));
    }
};

// The control a focus belongs to: the spin box or combo box around the line edit that takes
// their keys. Only those: a message box's button row also hands its focus to a button, and the
// ring belongs around that button, not the row.
QWidget* controlOf(QWidget* focused)
{
    QWidget* control = focused;
    while (control && control->parentWidget() && !control->isWindow()
        && control->parentWidget()->focusProxy() == control
        && (qobject_cast<QAbstractSpinBox*>(control->parentWidget())
            || qobject_cast<QComboBox*>(control->parentWidget())))
        control = control->parentWidget();
    return control;
}

} // namespace

FocusRing::FocusRing(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

FocusRing::~FocusRing()
{
    delete m_ring.data();
}

void FocusRing::setDrawnByControl(QWidget* control)
{
    control->setProperty(kOwnRing, true);
}

QColor FocusRing::colourOn(const QColor& background)
{
    return background.lightness() >= 128 ? colours::focusFrame : QColor(Qt::white);
}

bool FocusRing::inWindow(const QWidget* widget) const
{
    // A dialog's parent is the window that owns it, though it is a window of its own.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == m_window)
            return true;
    return false;
}

void FocusRing::follow(QWidget* focused)
{
    QWidget* control = controlOf(focused);
    if (control
        && (control->isWindow() || !inWindow(control) || control->property(kOwnRing).toBool()))
        control = nullptr;
    if (control == m_target)
        return;
    if (m_target) {
        m_target->removeEventFilter(this);
        disconnect(m_target, &QObject::destroyed, this, nullptr);
    }
    m_target = control;
    if (m_target) {
        m_target->installEventFilter(this);
        connect(m_target, &QObject::destroyed, this, [this] {
            if (m_ring)
                m_ring->hide();
        });
    }
    place();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::place()
{
    QWidget* parent = m_target ? m_target->parentWidget() : nullptr;
    if (!parent || m_target->isHidden()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring || m_ring->parentWidget() != parent) {
        delete m_ring.data();
        m_ring = new RingWidget(parent);
    }
    // Outside the control where its parent has room, over the control's own edge where not.
    const QRect band = m_target->geometry()
                           .adjusted(-kWidth, -kWidth, kWidth, kWidth)
                           .intersected(parent->rect());
    static_cast<RingWidget*>(m_ring.data())->setBand(band);
    m_ring->raise();
    m_ring->show();
}

} // namespace plovera::gui

// QtBackend: widgets mirroring the CWnd tree, the modal loop, the pump,
// message boxes and context help.
#include "platform-qt/QtBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWhatsThis>
#include <set>
#include <unordered_map>

#include "platform/CommonDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform-qt/QtPaintDC.h"

namespace {

// Latin-1 in both directions: each byte is one character, so bytes outside ASCII keep their values
// through a round trip via C.
QString Q(const CString& s)
{
    return QString::fromLatin1(s.GetString(), s.GetLength());
}

CString C(const QString& s)
{
    // toLatin1 turns characters outside Latin-1 into '?'.
    const QByteArray b = s.toLatin1();
    return CString(b.constData(), static_cast<int>(b.size()));
}

// Windows shows "&x" as an underlined x and "&&" as "&"; for texts shown
// without mnemonic handling.
QString StripMnemonics(const QString& s)
{
    QString out;
    // Examples: "&Open" gives "Open", "A&&B" gives "A&B", and a final lone "&" stays.
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

// Check boxes and radio buttons with BS_MULTILINE wrap their text at word
// boundaries within the room right of the indicator.
QString WrapButtonText(const QAbstractButton& b, const QString& text)
{
    // The room is the button width less the indicator, the label spacing and two pixels.
    const int room = b.width() - b.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &b) -
                     b.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b) - 2;
    const QFontMetrics fm(b.font());
    // Text that already fits, or a button with no room at all, is returned unchanged.
    if (room <= 0 || fm.horizontalAdvance(text) <= room)
        return text;
    QString out, line;
    // A greedy wrap at spaces: words join the current line while it fits, and a word longer than
    // the room still gets a line of its own.
    for (const QString& word : text.split(' ')) {
        const QString candidate = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > room) {
            out += line + '\n';
            line = word;
        } else {
            line = candidate;
        }
    }
    return out + line;
}

bool IsPushButton(DWORD style)
{
    // Owner-drawn buttons count as push buttons, so Enter clicks them.
    const DWORD t = style & BS_TYPEMASK;
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW;
}

bool IsRadio(const CWnd* w)
{
    // Null and non-button windows are not radios; the class name is compared without regard to
    // case.
    if (!w || w->GetClassName().CompareNoCase("Button") != 0)
        return false;
    const DWORD t = w->GetStyle() & BS_TYPEMASK;
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// A child's rectangle in its parent's client coordinates; a top-level's on the screen.
CRect ModelRect(const CWnd& wnd)
{
    // Example: a child at screen (110, 220) inside a parent at (100, 200) gives (10, 20); without
    // a parent, the screen rectangle is returned.
    CRect r;
    wnd.GetWindowRect(&r);
    if (CWnd* parent = wnd.GetParent()) {
        CRect p;
        parent->GetWindowRect(&p);
        r.OffsetRect(-p.left, -p.top);
    }
    return r;
}

CWnd* TopOf(CWnd* w)
{
    // Climbs to the window with no parent; null stays null.
    while (w && w->GetParent())
        w = w->GetParent();
    return w;
}

const CDialogTemplate* TemplateOf(const CWnd& wnd)
{
    const auto* dlg = dynamic_cast<const CDialog*>(&wnd);
    return dlg ? dlg->GetDialogTemplate() : nullptr;
}

Qt::CursorShape CursorShape(const char* name)
{
    // Names come from AfxCursorName; a null or unknown name gives the arrow.
    const std::string n = name ? name : "";
    if (n == "wait")
        return Qt::WaitCursor;
    if (n == "appstarting")
        return Qt::BusyCursor;
    if (n == "hand")
        return Qt::PointingHandCursor;
    if (n == "ibeam")
        return Qt::IBeamCursor;
    if (n == "cross")
        return Qt::CrossCursor;
    if (n == "no")
        return Qt::ForbiddenCursor;
    return Qt::ArrowCursor;
}

// "Text (*.txt)" + "*.txt;*.text" -> "Text (*.txt) (*.txt *.text)" as
// QFileDialog wants its name filters.
QString NameFilter(const CString& strDescription, const CString& strPattern)
{
    QString patterns = Q(strPattern);
    patterns.replace(';', ' ');
    return Q(strDescription) + " (" + patterns + ")";
}

void SendCommand(CWnd& target, int nID, WORD wCode, CWnd* pCtl)
{
    // Builds WM_COMMAND as a control sends it: the ID in the low word, the notification code in
    // the high word, and the control's handle (or null) in lParam.
    target.SendMessage(WM_COMMAND, MAKEWPARAM(nID, wCode), reinterpret_cast<LPARAM>(pCtl ? pCtl->m_hWnd : nullptr));
}

}  // namespace

// Holds the back end's state. Two maps, kept in step by Bind, link each CWnd to its widget and
// back, and the QPointer side reads null once Qt has deleted a widget. While nSyncing is above
// zero, widget signals are echoes of model changes, and the handlers set up in Connect ignore
// them.
struct QtBackend::Impl {
    QtBackend& self;
    std::unordered_map<const CWnd*, QPointer<QWidget>> widgets;
    std::unordered_map<const QWidget*, CWnd*> wnds;
    std::set<CWnd*> prepared;  // top-levels whose tab order and buddies are set
    // Tool tip controls get no widget; the event filter asks each registered one for a tool's
    // text.
    std::set<CToolTipCtrl*> tooltips;
    int nSyncing = 0;
    QWidget* pCursorTarget = nullptr;  // the widget asked WM_SETCURSOR
    QMetaObject::Connection focusConnection;
    std::unique_ptr<QObject> filterOwner;

    explicit Impl(QtBackend& b) : self(b) {}

    struct SyncGuard {
        Impl& impl;
        // Counts nested syncs, so the count drops to zero only when the outermost guard ends.
        explicit SyncGuard(Impl& i) : impl(i) { ++impl.nSyncing; }
        ~SyncGuard() { --impl.nSyncing; }
    };

    QWidget* Widget(const CWnd* w) const
    {
        auto it = widgets.find(w);
        // Null for windows without a widget and for widgets Qt has already deleted.
        return it == widgets.end() ? nullptr : it->second.data();
    }
    CWnd* Wnd(const QWidget* w) const
    {
        auto it = wnds.find(w);
        return it == wnds.end() ? nullptr : it->second;
    }
    void Bind(CWnd& wnd, QWidget* w)
    {
        widgets[&wnd] = w;
        wnds[w] = &wnd;
    }

    QWidget* Create(CWnd& wnd);
    void Connect(CWnd& wnd, QWidget* w);
    void Sync(CWnd& wnd);
    void Prepare(CWnd& top);
    void WalkTab(CWnd& top, bool bForward);
    bool DialogKey(CWnd& top, QKeyEvent* e);
    void HelpFor(CWnd& top, CWnd* ctl);

    // Widget to model, as a user's action.
    void UserClicked(CWnd& wnd);
    void UserTyped(CWnd& wnd, const QString& text);
    void UserSelectedRow(CWnd& wnd, int row);
    void UserComboSelected(CWnd& wnd, int index);
    void UserComboTyped(CWnd& wnd, const QString& text);
    void UserMoved(CWnd& wnd, const QPoint& pos);
};

namespace {

// A dialog: keys of the dialog manager, Close as WM_CLOSE, moves to the model.
class DialogWidget : public QDialog {
public:
    DialogWidget(QtBackend::Impl& impl, QWidget* parent) : QDialog(parent), m_impl(impl) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Escape, Enter and F1 go to the dialog manager first. Other keys go to QWidget's handler,
        // which bypasses QDialog's own Escape and default-button handling.
        if (CWnd* wnd = m_impl.Wnd(this); wnd && m_impl.DialogKey(*wnd, e))
            return;
        QWidget::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // Closing is the model's decision: the close is refused and WM_CLOSE is sent, and the
        // widget hides only when Sync sees WS_VISIBLE cleared.
        e->ignore();
        if (CWnd* wnd = m_impl.Wnd(this))
            wnd->SendMessage(WM_CLOSE);
    }
    bool focusNextPrevChild(bool next) override
    {
        // Tab and Shift+Tab follow the model's dialog order, including its radio group rules,
        // instead of Qt's focus chain.
        if (CWnd* wnd = m_impl.Wnd(this)) {
            m_impl.WalkTab(*wnd, next);
            return true;
        }
        return QDialog::focusNextPrevChild(next);
    }
    void moveEvent(QMoveEvent* e) override
    {
        QDialog::moveEvent(e);
        // Only moves made outside a sync and while shown reach the model, so Sync's own
        // setGeometry is not echoed back.
        if (CWnd* wnd = m_impl.Wnd(this); wnd && m_impl.nSyncing == 0 && isVisible())
            m_impl.UserMoved(*wnd, pos());
    }

private:
    QtBackend::Impl& m_impl;
};

// A window painted by its CWnd (custom classes; top-level windows that are
// not dialogs), with the scroll bars its styles ask for. Keys in a top-level
// one go to the queue for the pump.
class PaintWidget : public QFrame {
public:
    PaintWidget(QtBackend::Impl& impl, QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags), m_impl(impl)
    {
        // Takes focus by both Tab and click, so that its keys arrive here.
        setFocusPolicy(Qt::StrongFocus);
    }

    // Scroll bars: a user's action becomes WM_HSCROLL / WM_VSCROLL (after the
    // slider's own handling, so that the window's SetScrollPos has the last word).
    void AddScrollBars(bool bHorz, bool bVert)
    {
        auto make = [this](Qt::Orientation o, UINT message) {
            auto* bar = new QScrollBar(o, this);
            bar->setFocusPolicy(Qt::NoFocus);
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, message](int action) {
                // Actions map to scroll codes: line up 0, line down 1, page up 2, page down 3,
                // thumb track 5, top 6, bottom 7. Other actions send nothing.
                UINT code = 8;  // SB_ENDSCROLL
                switch (action) {
                case QAbstractSlider::SliderSingleStepSub: code = 0; break;
                case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
                case QAbstractSlider::SliderPageStepSub: code = 2; break;
                case QAbstractSlider::SliderPageStepAdd: code = 3; break;
                case QAbstractSlider::SliderMove: code = 5; break;  // SB_THUMBTRACK
                case QAbstractSlider::SliderToMinimum: code = 6; break;
                case QAbstractSlider::SliderToMaximum: code = 7; break;
                default: return;
                }
                // The position is taken when the action happens, for the thumb track message.
                const int pos = bar->sliderPosition();
                QPointer<QScrollBar> guard(bar);
                // The message is sent on the next event loop turn, and only if the scroll bar and
                // the window's binding still exist by then.
                QTimer::singleShot(0, bar, [this, guard, message, code, pos]() {
                    if (CWnd* wnd = m_impl.Wnd(this); wnd && guard)
                        wnd->SendMessage(message, MAKEWPARAM(code, pos));
                });
            });
            return bar;
        };
        if (bHorz)
            m_pHorz = make(Qt::Horizontal, WM_HSCROLL);
        if (bVert)
            m_pVert = make(Qt::Vertical, WM_VSCROLL);
        LayoutBars();
    }
    void SyncBars(const CWnd& wnd)
    {
        // The model's range is put in order, so a range given as 100..0 becomes 0..100, and the
        // value is set to the model's position.
        auto sync = [&wnd](QScrollBar* bar, int nBar) {
            if (!bar)
                return;
            int lo = 0, hi = 0;
            wnd.GetScrollRange(nBar, &lo, &hi);
            bar->setRange(std::min(lo, hi), std::max(lo, hi));
            bar->setValue(wnd.GetScrollPos(nBar));
        };
        sync(m_pHorz, SB_HORZ);
        sync(m_pVert, SB_VERT);
    }
    QScrollBar* HorizontalBar() const { return m_pHorz; }
    QScrollBar* VerticalBar() const { return m_pVert; }

protected:
    // The client area: inside the frame, beside the scroll bars.
    QRect Client() const
    {
        // Example: a contents rectangle 200 pixels wide with a vertical bar 16 wide leaves a
        // client area 184 wide.
        QRect r = contentsRect();
        if (m_pVert)
            r.setRight(r.right() - m_pVert->sizeHint().width());
        if (m_pHorz)
            r.setBottom(r.bottom() - m_pHorz->sizeHint().height());
        return r;
    }
    void LayoutBars()
    {
        const QRect c = Client();
        const QRect all = contentsRect();
        // Each bar fills the strip beside or below the client area; the corner where both meet
        // stays empty.
        if (m_pVert)
            m_pVert->setGeometry(c.right() + 1, all.top(), all.right() - c.right(), c.height());
        if (m_pHorz)
            m_pHorz->setGeometry(all.left(), c.bottom() + 1, c.width(), all.bottom() - c.bottom());
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QFrame::resizeEvent(e);
        LayoutBars();
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The frame is drawn first. The window then paints through a QtPaintDC whose origin is the
        // client area's top left and which is clipped to that area.
        QFrame::paintEvent(e);
        CWnd* wnd = m_impl.Wnd(this);
        if (!wnd)
            return;
        QPainter p(this);
        const QRect inside = Client();
        p.setClipRect(inside);
        p.translate(inside.topLeft());
        QtPaintDC dc(p, font());
        wnd->OnPaint(&dc);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        CWnd* wnd = m_impl.Wnd(this);
        if (!wnd)
            return QFrame::keyPressEvent(e);
        // Arrow and page keys of a child become scroll messages: codes 0 and 1 for line up and
        // down, 2 and 3 for page up and down.
        if (wnd->GetParent()) {
            // Scrolling keys of a custom child (the trimming preview).
            const UINT down = 1, up = 0, pageUp = 2, pageDown = 3;
            switch (e->key()) {
            case Qt::Key_Down: wnd->SendMessage(WM_VSCROLL, down); return;
            case Qt::Key_Up: wnd->SendMessage(WM_VSCROLL, up); return;
            case Qt::Key_PageDown: wnd->SendMessage(WM_VSCROLL, pageDown); return;
            case Qt::Key_PageUp: wnd->SendMessage(WM_VSCROLL, pageUp); return;
            case Qt::Key_Right: wnd->SendMessage(WM_HSCROLL, down); return;
            case Qt::Key_Left: wnd->SendMessage(WM_HSCROLL, up); return;
            default: return QFrame::keyPressEvent(e);
            }
        }
        // In a top-level window only Escape and Enter are used; each is posted as WM_KEYDOWN
        // followed by WM_CHAR, for the library's message pump to pick up.
        UINT vk = 0;
        if (e->key() == Qt::Key_Escape)
            vk = VK_ESCAPE;
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            vk = VK_RETURN;
        if (!vk)
            return QFrame::keyPressEvent(e);
        CWnd* focus = m_impl.self.GetFocus();
        MSG msg{};
        // The message is aimed at the focused window when it belongs to this top-level window,
        // else at the top-level window itself.
        msg.hwnd = focus && TopOf(focus) == wnd ? focus->m_hWnd : wnd->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        m_impl.self.PostMessage(msg);
        msg.message = WM_CHAR;
        m_impl.self.PostMessage(msg);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        CWnd* wnd = m_impl.Wnd(this);
        // Top-level windows keep Qt's wheel handling.
        if (!wnd || !wnd->GetParent())
            return QFrame::wheelEvent(e);
        const QPoint d = e->angleDelta();
        // Scrolling is horizontal when the wheel moves sideways or Shift is held; with Shift and
        // only a vertical delta, that delta gives the direction.
        const bool horizontal = d.x() != 0 || (e->modifiers() & Qt::ShiftModifier);
        const int delta = horizontal ? (d.x() ? d.x() : d.y()) : d.y();
        const UINT code = delta > 0 ? 0u : 1u;  // line up/left, line down/right
        // Each wheel event scrolls three lines, whatever its size.
        for (int i = 0; i < 3; ++i)
            wnd->SendMessage(horizontal ? WM_HSCROLL : WM_VSCROLL, code);
        e->accept();
    }
    void closeEvent(QCloseEvent* e) override { e->ignore(); }  // the window's own buttons end it
    void moveEvent(QMoveEvent* e) override
    {
        QFrame::moveEvent(e);
        // Only top-level painted windows report user moves; child positions belong to the model
        // alone.
        if (CWnd* wnd = m_impl.Wnd(this); wnd && !wnd->GetParent() && m_impl.nSyncing == 0 && isVisible())
            m_impl.UserMoved(*wnd, pos());
    }

private:
    QtBackend::Impl& m_impl;
    QScrollBar* m_pHorz = nullptr;
    QScrollBar* m_pVert = nullptr;
};

// A group box as Windows draws it: an etched frame whose top line runs
// through the middle of the title. (QGroupBox puts its frame under the
// title, which the templates' layouts do not expect.)
class GroupBoxWidget : public QWidget {
public:
    explicit GroupBoxWidget(QWidget* parent) : QWidget(parent) {}
    void setTitle(const QString& title)
    {
        if (title != m_title) {
            m_title = title;
            update();
        }
    }
    const QString& title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        // The frame starts half a text line down, so its top line passes through the title, and
        // stops two pixels short to leave room for the lighter copy.
        const QRect r = rect().adjusted(0, fm.height() / 2, -2, -2);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
        p.setPen(palette().color(QPalette::Light));
        // A lighter copy one pixel down and to the right gives the etched look.
        p.drawRect(r.translated(1, 1));
        if (m_title.isEmpty())
            return;
        const QString shown = StripMnemonics(m_title);
        // The title sits six pixels in, on a window-coloured background that hides the frame line
        // behind it.
        const QRect tr(6, 0, fm.horizontalAdvance(shown) + 4, fm.height());
        p.fillRect(tr, palette().color(QPalette::Window));
        // The title is greyed out when the widget is disabled.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(tr, Qt::AlignCenter, shown);
    }

private:
    QString m_title;
};

// Application-wide: tooltips of CToolTipCtrl tools, the "?" mode.
class EventFilter : public QObject {
public:
    explicit EventFilter(QtBackend::Impl& impl) : m_impl(impl) {}

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        if (e->type() == QEvent::ToolTip) {
            // The first active tool tip control with text for the window under the pointer wins;
            // with none, Qt's own tooltip handling goes on.
            CWnd* wnd = m_impl.self.WndOf(w);
            for (CToolTipCtrl* tip : m_impl.tooltips) {
                if (!tip->IsActive())
                    continue;
                const CString text = tip->GetToolText(wnd);
                if (!text.IsEmpty()) {
                    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), Q(text), w);
                    return true;
                }
            }
            return false;
        }
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease) {
            // The pointer over a control: WM_SETCURSOR (a window that does not
            // set a cursor gets the arrow) and WM_MOUSEMOVE in its client
            // coordinates; a click on a notifying static is STN_CLICKED.
            CWnd* wnd = m_impl.Wnd(w);
            // Only child controls are handled; top-level windows are left to Qt.
            if (!wnd || !wnd->GetParent())
                return false;
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            if (e->type() == QEvent::MouseMove) {
                // The target is set during the send, so a SetCursor call from the handler knows
                // which widget to change.
                m_impl.pCursorTarget = w;
                const LRESULT set = wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd->m_hWnd),
                                                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                m_impl.pCursorTarget = nullptr;
                // A zero result means no cursor was set, so the widget drops its own cursor; the
                // check also skips widgets that the handler unbound.
                if (!set && m_impl.Wnd(w))
                    w->unsetCursor();
                // The handler may have destroyed the window, so the move message goes only to a
                // window that still exists.
                if (IsWindow(wnd->m_hWnd))
                    wnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x(), p.y()));
            } else if (qobject_cast<QLabel*>(w) && (wnd->GetStyle() & SS_NOTIFY) &&
                       static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && w->rect().contains(p)) {
                SendCommand(*wnd->GetParent(), wnd->GetDlgCtrlID(), STN_CLICKED, wnd);
            }
            // The event is never consumed, so the widget itself still gets it.
            return false;
        }
        if (e->type() == QEvent::QueryWhatsThis) {
            // Any widget inside a bound window accepts What's This, so the help cursor offers it.
            if (m_impl.self.WndOf(w)) {
                e->accept();
                return true;
            }
            return false;
        }
        if (e->type() == QEvent::WhatsThis) {
            CWnd* wnd = m_impl.self.WndOf(w);
            // A help click on a child control becomes WM_HELP for its top-level window; clicks on
            // top-level windows are left to Qt.
            if (wnd && wnd->GetParent()) {
                m_impl.HelpFor(*TopOf(wnd), wnd);
                return true;
            }
        }
        return false;
    }

private:
    QtBackend::Impl& m_impl;
};

}  // namespace

// ---------------------------------------------------------------------------
// Widgets

QWidget* QtBackend::Impl::Create(CWnd& wnd)
{
    // Builds the widget for a newly created window from its class name and styles. Top-level
    // windows become a DialogWidget or PaintWidget under the nearest owner that has a widget;
    // children become the matching Qt control inside their parent's widget. Returns null for tool
    // tip controls and for children whose parent has no widget, and the caller binds nothing then.
    const DWORD style = wnd.GetStyle();
    const DWORD exStyle = wnd.GetExStyle();
    const CString cls = wnd.GetClassName();
    QWidget* parent = wnd.GetParent() ? Widget(wnd.GetParent()) : nullptr;

    if (!(style & WS_CHILD)) {
        if (dynamic_cast<CToolTipCtrl*>(&wnd)) {
            tooltips.insert(static_cast<CToolTipCtrl*>(&wnd));
            return nullptr;
        }
        QWidget* owner = nullptr;
        // Walks the owner and that owner's parents to the first one with a widget, and the new
        // window is parented to that widget.
        for (CWnd* o = wnd.GetOwner(); o && !owner; o = o->GetParent())
            owner = Widget(o);
        QWidget* w;
        // Only CDialog objects of the standard dialog class become a DialogWidget; other top-level
        // windows are painted by their CWnd.
        if (dynamic_cast<CDialog*>(&wnd) && cls == "#32770") {
            auto* d = new DialogWidget(*this, owner);
            // Modality is set later, by Sync or RunModalDialog, when the modal loop runs.
            d->setModal(false);
            if (const CDialogTemplate* tmpl = TemplateOf(wnd))
                d->setFont(DialogFont(tmpl->strFaceName, tmpl->nPointSize));
            Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (style & WS_SYSMENU)
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (exStyle & WS_EX_CONTEXTHELP)
                flags |= Qt::WindowContextHelpButtonHint;
            d->setWindowFlags(flags);
            w = d;
        } else {
            Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            // A tool window replaces the flags instead of adding to them.
            if (exStyle & WS_EX_TOOLWINDOW)
                flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (!(style & WS_CAPTION))
                flags |= Qt::FramelessWindowHint;
            if (style & WS_SYSMENU)
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            auto* p = new PaintWidget(*this, owner, flags);
            p->setFrameShape(QFrame::NoFrame);
            p->setFont(DialogFont("MS Sans Serif", 8));
            w = p;
        }
        if (exStyle & WS_EX_TOPMOST)
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // The widget lives until WindowDestroyed, not until it is closed.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    // A child whose parent has no widget gets none either.
    if (!parent)
        return nullptr;
    QWidget* w = nullptr;
    if (cls.CompareNoCase("Button") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            auto* b = new QCheckBox(parent);
            const DWORD t = style & BS_TYPEMASK;
            // Only the two 3STATE types are tri-state.
            b->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
            b->setAutoFillBackground(true);  // over a group box's line, as the templates place them
            w = b;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            auto* b = new QRadioButton(parent);
            b->setAutoExclusive(false);  // groups follow WS_GROUP, kept by the model
            w = b;
            break;
        }
        case BS_GROUPBOX: {
            auto* g = new GroupBoxWidget(parent);
            // Mouse clicks pass through the group box to the controls placed over it.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            g->setFocusPolicy(Qt::NoFocus);
            w = g;
            break;
        }
        default: {
            auto* b = new QPushButton(parent);
            // Qt's auto-default is off and only BS_DEFPUSHBUTTON marks a default; Enter is handled
            // by DialogKey.
            b->setAutoDefault(false);
            b->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            w = b;
            break;
        }
        }
    } else if (cls.CompareNoCase("Static") == 0) {
        const DWORD t = style & SS_TYPEMASK;
        if (t == SS_BLACKFRAME || t == SS_GRAYFRAME || t == SS_WHITEFRAME || t == SS_ETCHEDFRAME ||
            t == SS_BLACKRECT || t == SS_GRAYRECT || t == SS_WHITERECT) {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::Box);
            // Etched frames are sunken; the others are plain boxes in black, white or grey, and
            // the RECT types also fill their inside with that colour.
            f->setFrameShadow(t == SS_ETCHEDFRAME ? QFrame::Sunken : QFrame::Plain);
            QPalette pal = f->palette();
            const QColor c = (t == SS_BLACKFRAME || t == SS_BLACKRECT) ? QColor(Qt::black)
                             : (t == SS_WHITEFRAME || t == SS_WHITERECT) ? QColor(Qt::white)
                                                                         : QColor(Qt::gray);
            pal.setColor(QPalette::WindowText, c);
            if (t == SS_BLACKRECT || t == SS_GRAYRECT || t == SS_WHITERECT) {
                pal.setColor(QPalette::Window, c);
                f->setAutoFillBackground(true);
            }
            f->setPalette(pal);
            f->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = f;
        } else {
            auto* l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            // The horizontal alignment comes from the static type; vertical centring only with
            // SS_CENTERIMAGE.
            l->setAlignment((t == SS_CENTER ? Qt::AlignHCenter : t == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                            ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
            // Only the left, centre and right text types wrap.
            l->setWordWrap(t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT);
            if (style & SS_SUNKEN)
                l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // SS_NOTIFY labels track the mouse so that the event filter sees their moves.
            l->setMouseTracking((style & SS_NOTIFY) != 0);
            w = l;
        }
    } else if (cls.CompareNoCase("Edit") == 0) {
        if (style & ES_MULTILINE) {
            auto* e = new QPlainTextEdit(parent);
            // Multi-line edits wrap at the widget width unless a horizontal scroll style is set.
            e->setLineWrapMode((style & WS_HSCROLL) || (style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                                                : QPlainTextEdit::WidgetWidth);
            e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
            e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
            // Tab moves the focus instead of inserting a tab.
            e->setTabChangesFocus(true);
            w = e;
        } else {
            auto* e = new QLineEdit(parent);
            if (style & ES_PASSWORD)
                e->setEchoMode(QLineEdit::Password);
            // ES_NUMBER accepts only digits, or an empty text.
            if (style & ES_NUMBER)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
            // The low two style bits choose the alignment.
            e->setAlignment((style & 3) == ES_CENTER ? Qt::AlignHCenter : (style & 3) == ES_RIGHT ? Qt::AlignRight
                                                                                                  : Qt::AlignLeft);
            w = e;
        }
    } else if (cls.CompareNoCase("ListBox") == 0) {
        auto* l = new QListWidget(parent);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        // LBS_DISABLENOSCROLL keeps the vertical bar always shown; the horizontal bar appears only
        // with WS_HSCROLL.
        l->setVerticalScrollBarPolicy((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        w = l;
    } else if (cls.CompareNoCase("ComboBox") == 0) {
        auto* c = new QComboBox(parent);
        // Only the drop-down list style, with both low bits set, is read-only.
        c->setEditable((style & 3) != CBS_DROPDOWNLIST);
        // Typed text never becomes a new item and is not completed, so the list stays as the model
        // holds it.
        c->setInsertPolicy(QComboBox::NoInsert);
        if (c->isEditable())
            c->setCompleter(nullptr);
        c->setMaxVisibleItems(12);
        w = c;
    } else if (cls.CompareNoCase("msctls_progress32") == 0) {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        p->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        w = p;
    } else {
        // Any other class is painted by its CWnd, with a sunken frame for WS_EX_CLIENTEDGE or a
        // plain box for WS_BORDER.
        auto* p = new PaintWidget(*this, parent, Qt::Widget);
        if (exStyle & WS_EX_CLIENTEDGE)
            p->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        else if (style & WS_BORDER)
            p->setFrameStyle(QFrame::Box | QFrame::Plain);
        p->setAutoFillBackground(true);
        // Mouse tracking delivers moves without a pressed button, so the window gets WM_MOUSEMOVE
        // and WM_SETCURSOR.
        p->setMouseTracking(true);
        if (style & (WS_HSCROLL | WS_VSCROLL))
            p->AddScrollBars((style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0);
        w = p;
    }
    // Without WS_TABSTOP, a control can still be clicked into focus, but Qt's Tab focus leaves it
    // out.
    if (!(style & WS_TABSTOP) && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(w))
        w->setFocusPolicy(Qt::ClickFocus);
    // Tests for the exact QFrame type, that is static frames, and not for subclasses such as
    // labels and painted windows.
    if (qobject_cast<QLabel*>(w) || w->metaObject() == &QFrame::staticMetaObject)
        w->setFocusPolicy(Qt::NoFocus);  // labels and frames never take the focus
    return w;
}

void QtBackend::Impl::Connect(CWnd& wnd, QWidget* w)
{
    CWnd* pWnd = &wnd;
    // live yields the window only outside a sync and while it is still bound, so programmatic
    // changes and widgets of destroyed windows are ignored.
    auto live = [this, w]() -> CWnd* { return nSyncing == 0 ? Wnd(w) : nullptr; };
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(b, &QAbstractButton::clicked, b, [this, live]() {
            if (CWnd* x = live())
                UserClicked(*x);
        });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(e, &QLineEdit::textEdited, e, [this, live](const QString& text) {
            if (CWnd* x = live())
                UserTyped(*x, text);
        });
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        // textChanged also fires on setPlainText; the nSyncing check in live drops those.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, live, e]() {
            if (CWnd* x = live())
                UserTyped(*x, e->toPlainText());
        });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        // currentRowChanged also fires on a programmatic row change; RunQtStep relies on that for
        // list selections made outside a sync.
        QObject::connect(l, &QListWidget::currentRowChanged, l, [this, live](int row) {
            if (CWnd* x = live())
                UserSelectedRow(*x, row);
        });
        // Double clicks notify the parent only for LBS_NOTIFY lists.
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this, live](QListWidgetItem*) {
            if (CWnd* x = live(); x && (x->GetStyle() & LBS_NOTIFY) && x->GetParent())
                SendCommand(*x->GetParent(), x->GetDlgCtrlID(), LBN_DBLCLK, x);
        });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // activated fires only for a user's choice, not for setCurrentIndex.
        QObject::connect(c, &QComboBox::activated, c, [this, live](int index) {
            if (CWnd* x = live())
                UserComboSelected(*x, index);
        });
        // Editable combos also report typing in their line edit.
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this, live](const QString& text) {
                if (CWnd* x = live())
                    UserComboTyped(*x, text);
            });
    }
    (void)pWnd;
}

void QtBackend::Impl::Sync(CWnd& wnd)
{
    // Copies the model window's state into its widget. Each property is compared before it is set,
    // so unchanged values cause no signals or repaints, and the guard marks the signals that do
    // fire as echoes. Visibility comes last.
    QWidget* w = Widget(&wnd);
    if (!w)
        return;
    SyncGuard guard(*this);
    const DWORD style = wnd.GetStyle();
    CString text;
    wnd.GetWindowText(text);
    const QString qtext = Q(text);

    // Geometry: a top-level's rectangle is its client area on the screen.
    const CRect r = ModelRect(wnd);
    // Negative sizes become zero.
    QRect g(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
    if (auto* combo = qobject_cast<QComboBox*>(w))
        g.setHeight(std::min(g.height(), combo->sizeHint().height()));  // the template gives the dropped height
    if (w->geometry() != g) {
        // Top-level windows get a fixed size, so the user cannot resize them.
        if (w->isWindow())
            w->setFixedSize(g.size());
        w->setGeometry(g);
    }

    if (w->isWindow()) {
        w->setWindowTitle(qtext);
        const bool top = (wnd.GetExStyle() & WS_EX_TOPMOST) != 0;
        // Changing a window flag hides a visible window in Qt, so the window is shown again
        // afterwards.
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != top) {
            const bool shown = w->isVisible();
            w->setWindowFlag(Qt::WindowStaysOnTopHint, top);
            if (shown)
                w->show();
        }
    }
    w->setEnabled(!(style & WS_DISABLED));

    // A font set on the window overrides the inherited one.
    if (CFont* f = wnd.GetFont()) {
        LOGFONT lf{};
        if (f->GetLogFont(&lf))
            w->setFont(FontFromLogFont(lf));
    }

    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Multi-line check boxes and radio buttons get explicit line breaks; push buttons keep the
        // text as it is.
        const QString shown = (style & BS_MULTILINE) && !qobject_cast<QPushButton*>(w) ? WrapButtonText(*b, qtext)
                                                                                       : qtext;
        if (b->text() != shown)
            b->setText(shown);
        // The check state comes from the model, with BST_INDETERMINATE shown as partly checked;
        // push buttons have no state.
        if (auto* button = dynamic_cast<CButton*>(&wnd); button && !qobject_cast<QPushButton*>(w)) {
            if (auto* cb = qobject_cast<QCheckBox*>(w))
                cb->setCheckState(button->GetCheck() == BST_CHECKED         ? Qt::Checked
                                  : button->GetCheck() == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                            : Qt::Unchecked);
            else
                b->setChecked(button->GetCheck() == BST_CHECKED);
        }
    } else if (auto* g2 = dynamic_cast<GroupBoxWidget*>(w)) {
        g2->setTitle(qtext);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // The colours the parent (or the control, reflected) gives on WM_CTLCOLOR.
        CDC dc;
        const COLORREF unset = 0x01000000;  // no COLORREF has this bit
        dc.SetTextColor(unset);
        // The colours are requested as WM_CTLCOLOR would; a text colour still at the marker means
        // none was given, and the parent widget's text colour is used.
        AfxGetControlColors(&wnd, dc);
        QPalette pal = l->palette();
        const QColor text = dc.GetTextColor() == unset ? l->parentWidget()->palette().color(QPalette::Active, QPalette::WindowText)
                                                       : QtPaintDC::Colour(dc.GetTextColor());
        if (pal.color(QPalette::Active, QPalette::WindowText) != text) {
            pal.setColor(QPalette::Active, QPalette::WindowText, text);
            pal.setColor(QPalette::Inactive, QPalette::WindowText, text);
            l->setPalette(pal);
        }
        // Labels with a buddy keep their '&' so Qt shows the mnemonic, other labels without
        // SS_NOPREFIX have it stripped, and SS_NOPREFIX text is shown as it is.
        const bool prefix = !(style & SS_NOPREFIX);
        const QString shown = prefix && !l->buddy() ? StripMnemonics(qtext) : prefix ? qtext : qtext;
        if (l->text() != shown)
            l->setText(shown);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != qtext)
            e->setText(qtext);
        e->setReadOnly((style & ES_READONLY) != 0);
        if (auto* edit = dynamic_cast<CEdit*>(&wnd)) {
            const UINT limit = edit->GetLimitText();
            // A limit of zero, or one above 32767, becomes 32767.
            e->setMaxLength(limit ? static_cast<int>(std::min<UINT>(limit, 32767)) : 32767);
            int s = 0, t = 0;
            edit->GetSel(s, t);
            // The model's selection is applied only to a focused edit with a non-empty range. An
            // end below zero or past the text means the end of the text, so (0, -1) selects all.
            if (e->hasFocus() && (s != 0 || t != 0)) {
                if (t < 0 || t > e->text().size())
                    t = static_cast<int>(e->text().size());
                e->setSelection(s, t - s);
            }
        }
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QString plain = qtext;
        // The model keeps CRLF line ends while the widget shows plain newlines; UserTyped puts the
        // CR back.
        plain.remove('\r');
        if (e->toPlainText() != plain)
            e->setPlainText(plain);
        e->setReadOnly((style & ES_READONLY) != 0);
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        if (auto* list = dynamic_cast<CListBox*>(&wnd)) {
            // The list is rebuilt only when the count or any item's text differs.
            bool same = lw->count() == list->GetCount();
            CString item;
            for (int i = 0; same && i < list->GetCount(); ++i) {
                list->GetText(i, item);
                same = lw->item(i)->text() == Q(item);
            }
            if (!same) {
                lw->clear();
                for (int i = 0; i < list->GetCount(); ++i) {
                    list->GetText(i, item);
                    lw->addItem(Q(item));
                }
            }
            if (lw->currentRow() != list->GetCurSel()) {
                lw->setCurrentRow(list->GetCurSel());
                // A model selection of -1 also clears the widget's highlighted rows.
                if (list->GetCurSel() < 0)
                    lw->clearSelection();
            }
        }
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (auto* combo = dynamic_cast<CComboBox*>(&wnd)) {
            bool same = c->count() == combo->GetCount();
            CString item;
            for (int i = 0; same && i < combo->GetCount(); ++i) {
                combo->GetLBText(i, item);
                same = c->itemText(i) == Q(item);
            }
            if (!same) {
                c->clear();
                for (int i = 0; i < combo->GetCount(); ++i) {
                    combo->GetLBText(i, item);
                    c->addItem(Q(item));
                }
            }
            if (c->currentIndex() != combo->GetCurSel())
                c->setCurrentIndex(combo->GetCurSel());
            // An editable combo's edit text follows the window text.
            if (c->isEditable() && c->currentText() != qtext)
                c->setEditText(qtext);
        }
    } else if (auto* pw = dynamic_cast<PaintWidget*>(w)) {
        pw->SyncBars(wnd);
    } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
        if (auto* bar = dynamic_cast<CProgressCtrl*>(&wnd)) {
            int lo = 0, hi = 0;
            bar->GetRange(lo, hi);
            p->setRange(std::min(lo, hi), std::max(lo, hi));
            // The position is clamped into the range.
            p->setValue(std::clamp(bar->GetPos(), p->minimum(), p->maximum()));
        }
    }

    // Visibility last, once the contents are right; a top-level comes up
    // with its tab order and buddies set.
    const bool visible = (style & WS_VISIBLE) != 0;
    if (w->isWindow()) {
        if (visible && !w->isVisible()) {
            // Tab order and buddies are set up before the first show.
            Prepare(wnd);
            // A modal run shows its dialog: modal before it is shown, so that
            // the other windows are blocked from the start.
            if (auto* dlg = dynamic_cast<CDialog*>(&wnd); dlg && dlg->IsModalLoopRunning())
                w->setWindowModality(Qt::ApplicationModal);
            w->show();
            w->raise();
        } else if (!visible && w->isVisible()) {
            w->hide();
        }
    } else if (w->isVisibleTo(w->parentWidget()) != visible) {
        w->setVisible(visible);
    }
    // Repainted every time, since painted windows may have changed contents that Sync cannot
    // compare.
    w->update();
}

// Buddies (a label before a control lends it its mnemonic), group boxes
// behind the controls they hold, the focus chain in template order.
void QtBackend::Impl::Prepare(CWnd& top)
{
    // Runs once per top-level window, in child creation order. Example: a label "&Name:" followed
    // by a static frame and then an edit gets the edit as its buddy, the first later sibling that
    // can take focus. Its text is then set back with the '&' that Sync stripped.
    if (!prepared.insert(&top).second)
        return;
    const auto& kids = top.GetChildren();
    QWidget* previous = nullptr;
    for (size_t i = 0; i < kids.size(); ++i) {
        QWidget* w = Widget(kids[i]);
        if (!w)
            continue;
        if (dynamic_cast<GroupBoxWidget*>(w) || w->metaObject() == &QFrame::staticMetaObject)
            w->lower();  // group boxes and frames behind the controls they hold
        if (auto* l = qobject_cast<QLabel*>(w); l && !(kids[i]->GetStyle() & SS_NOPREFIX)) {
            CString text;
            kids[i]->GetWindowText(text);
            if (text.Find('&') >= 0) {
                for (size_t j = i + 1; j < kids.size(); ++j) {
                    QWidget* next = Widget(kids[j]);
                    if (next && next->focusPolicy() != Qt::NoFocus) {
                        l->setBuddy(next);
                        l->setText(Q(text));
                        break;
                    }
                }
            }
        }
        // Each focusable child is chained after the previous one, giving Qt the template's order.
        if (w->focusPolicy() != Qt::NoFocus) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

void QtBackend::Impl::WalkTab(CWnd& top, bool bForward)
{
    // Moves the focus one step in a dialog using the model's NextDlgCtrl and PrevDlgCtrl rules,
    // with each radio group entered and left as one stop.
    auto* dlg = dynamic_cast<CDialog*>(&top);
    if (!dlg)
        return;
    const auto& kids = top.GetChildren();
    if (kids.empty())
        return;
    CWnd* focus = self.GetFocus();
    if (IsRadio(focus)) {
        // Tab leaves a radio group from its first button's place.
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == focus) {
                size_t j = i;
                // Goes back to the group's first button: the nearest earlier one with WS_GROUP, or
                // the first after a non-radio. Example: radios at 3, 4 and 5, with WS_GROUP on 3
                // and the focus on 5, start the walk from 3.
                while (j > 0 && !(kids[j]->GetStyle() & WS_GROUP) && IsRadio(kids[j - 1]))
                    --j;
                focus = kids[j];
                break;
            }
    }
    self.m_pFocus = focus;  // the walk starts from the group's place
    bForward ? dlg->NextDlgCtrl() : dlg->PrevDlgCtrl();
    CWnd* target = self.GetFocus();
    // Entering a radio group: the checked button of the group takes the focus.
    if (IsRadio(target) && !static_cast<CButton*>(target)->GetCheck()) {
        size_t i = 0;
        while (i < kids.size() && kids[i] != target)
            ++i;
        size_t first = i;
        while (first > 0 && !(kids[first]->GetStyle() & WS_GROUP) && IsRadio(kids[first - 1]))
            --first;
        for (size_t j = first; j < kids.size() && IsRadio(kids[j]); ++j) {
            // A later WS_GROUP button starts the next group and ends the search.
            if (j > first && (kids[j]->GetStyle() & WS_GROUP))
                break;
            if (static_cast<CButton*>(kids[j])->GetCheck() && kids[j]->IsWindowEnabled()) {
                dlg->GotoDlgCtrl(kids[j]);
                break;
            }
        }
    }
}

bool QtBackend::Impl::DialogKey(CWnd& top, QKeyEvent* e)
{
    // Returns true when the key was used. Escape and Enter send BN_CLICKED commands to the dialog
    // even when no such button exists, and a disabled Cancel or default button swallows the key.
    auto* dlg = dynamic_cast<CDialog*>(&top);
    if (!dlg)
        return false;
    switch (e->key()) {
    case Qt::Key_Escape: {
        CWnd* cancel = dlg->GetDlgItem(IDCANCEL);
        if (cancel && !cancel->IsWindowEnabled())
            return true;
        SendCommand(*dlg, IDCANCEL, BN_CLICKED, cancel);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        CWnd* focus = self.GetFocus();
        // Enter clicks a focused, enabled push button of this dialog before the default button is
        // considered.
        if (focus && TopOf(focus) == &top && focus->GetClassName().CompareNoCase("Button") == 0 &&
            IsPushButton(focus->GetStyle()) && focus->IsWindowEnabled()) {
            static_cast<CButton*>(focus)->Click();
            return true;
        }
        // The default button's ID is the low word of GetDefID.
        const int id = static_cast<int>(LOWORD(dlg->GetDefID()));
        CWnd* def = dlg->GetDlgItem(id);
        if (def && !def->IsWindowEnabled())
            return true;
        SendCommand(*dlg, id, BN_CLICKED, def);
        return true;
    }
    case Qt::Key_F1:
        // Shift+F1 enters Qt's What's This mode; F1 asks for help on the focused control.
        if (e->modifiers() & Qt::ShiftModifier)
            QWhatsThis::enterWhatsThisMode();
        else
            HelpFor(top, self.GetFocus());
        return true;
    default:
        return false;
    }
}

void QtBackend::Impl::HelpFor(CWnd& top, CWnd* ctl)
{
    HELPINFO info{};
    info.cbSize = sizeof(HELPINFO);
    info.iContextType = HELPINFO_WINDOW;
    // Help goes to the control when it belongs to this top-level window, else to the window itself
    // with control ID 0. The position given is the centre of the target's window rectangle.
    CWnd* target = ctl && TopOf(ctl) == &top ? ctl : &top;
    info.iCtrlId = target == &top ? 0 : target->GetDlgCtrlID();
    info.hItemHandle = target->m_hWnd;
    info.dwContextId = target->GetWindowContextHelpId();
    CRect r;
    target->GetWindowRect(&r);
    info.MousePos = r.CenterPoint();
    top.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void QtBackend::Impl::UserClicked(CWnd& wnd)
{
    // Only buttons react; the model's Click runs its auto-check and its notifications.
    auto* b = dynamic_cast<CButton*>(&wnd);
    if (!b)
        return;
    // Qt has already toggled the widget; the Sync that follows puts back the model's state.
    b->Click();
    if (Widget(&wnd))  // the click may have ended the window
        Sync(wnd);
}

void QtBackend::Impl::UserTyped(CWnd& wnd, const QString& text)
{
    QString t = text;
    // Multi-line text is stored with CRLF line ends.
    if (wnd.GetStyle() & ES_MULTILINE)
        t.replace("\n", "\r\n");
    const CString value = C(t);
    {
        // The model is updated under the guard, with the caret at the end. EN_CHANGE follows
        // outside the guard, so changes the parent makes in reply reach the widgets.
        SyncGuard guard(*this);
        wnd.SetWindowText(value);
        if (auto* edit = dynamic_cast<CEdit*>(&wnd))
            edit->SetSel(value.GetLength(), value.GetLength());
    }
    if (wnd.GetParent())
        SendCommand(*wnd.GetParent(), wnd.GetDlgCtrlID(), EN_CHANGE, &wnd);
}

void QtBackend::Impl::UserSelectedRow(CWnd& wnd, int row)
{
    auto* list = dynamic_cast<CListBox*>(&wnd);
    // Selecting the row that is already current sends nothing, and LBN_SELCHANGE needs LBS_NOTIFY.
    if (!list || row == list->GetCurSel())
        return;
    {
        SyncGuard guard(*this);
        list->SetCurSel(row);
    }
    if ((wnd.GetStyle() & LBS_NOTIFY) && wnd.GetParent())
        SendCommand(*wnd.GetParent(), wnd.GetDlgCtrlID(), LBN_SELCHANGE, &wnd);
}

void QtBackend::Impl::UserComboSelected(CWnd& wnd, int index)
{
    auto* combo = dynamic_cast<CComboBox*>(&wnd);
    if (!combo)
        return;
    {
        SyncGuard guard(*this);
        combo->SetCurSel(index);
    }
    // CBN_SELCHANGE is sent with or without a notify style, and a resync follows unless the
    // handler destroyed the window.
    if (wnd.GetParent())
        SendCommand(*wnd.GetParent(), wnd.GetDlgCtrlID(), CBN_SELCHANGE, &wnd);
    if (Widget(&wnd))
        Sync(wnd);
}

void QtBackend::Impl::UserComboTyped(CWnd& wnd, const QString& text)
{
    auto* combo = dynamic_cast<CComboBox*>(&wnd);
    if (!combo)
        return;
    const CString value = C(text);
    {
        SyncGuard guard(*this);
        // An item equal to the typed text becomes the selection; the window text is set in any
        // case.
        const int i = combo->FindStringExact(-1, value);
        if (i >= 0)
            combo->SetCurSel(i);
        combo->SetWindowText(value);
    }
    if (wnd.GetParent())
        SendCommand(*wnd.GetParent(), wnd.GetDlgCtrlID(), CBN_EDITCHANGE, &wnd);
}

void QtBackend::Impl::UserMoved(CWnd& wnd, const QPoint& pos)
{
    CRect r;
    wnd.GetWindowRect(&r);
    // Only the top-left corner changes, and a move to where the model already is does nothing.
    if (r.left == pos.x() && r.top == pos.y())
        return;
    SyncGuard guard(*this);
    wnd.SetWindowPos(nullptr, pos.x(), pos.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// QtBackend

QtBackend::QtBackend() : m_impl(std::make_unique<Impl>(*this))
{
    // Qt focus changes set the model's focus to the bound window that contains the new focus
    // widget; focus moving to a widget outside any window leaves it as it was.
    m_impl->focusConnection =
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
            if (CWnd* w = WndOf(now))
                m_pFocus = w;
        });
    // One filter for the whole application handles tooltips, mouse moves and What's This.
    m_impl->filterOwner = std::make_unique<EventFilter>(*m_impl);
    qApp->installEventFilter(m_impl->filterOwner.get());
}

QtBackend::~QtBackend()
{
    // The signal connection and the filter are removed first, so the teardown does not call into
    // Impl.
    QObject::disconnect(m_impl->focusConnection);
    qApp->removeEventFilter(m_impl->filterOwner.get());
    // Top-level widgets are collected before the maps are cleared. Deleting each one deletes its
    // children, and the QPointer skips any widget already gone.
    std::vector<QPointer<QWidget>> tops;
    for (auto& [wnd, w] : m_impl->widgets)
        if (w && w->isWindow())
            tops.push_back(w);
    m_impl->wnds.clear();
    m_impl->widgets.clear();
    for (auto& w : tops)
        delete w.data();
    // Widgets of destroyed windows go with deleteLater; without a running
    // event loop (tests, short-lived hosts) they would wait for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* QtBackend::WidgetOf(const CWnd* pWnd) const
{
    return m_impl->Widget(pWnd);
}

CWnd* QtBackend::WndOf(const QWidget* pWidget) const
{
    // Walks up to the nearest bound ancestor, so a combo's internal line edit gives the combo's
    // window, but stops at a top-level widget.
    for (const QWidget* w = pWidget; w; w = w->parentWidget()) {
        if (CWnd* wnd = m_impl->Wnd(w))
            return wnd;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

namespace {

// Faces of the templates and of the libraries' fonts, and what a fresh Debian
// machine has in their place (fonts-liberation, fonts-dejavu-core). The old
// bitmap sans faces draw narrower letters than Liberation Sans at the same
// size: one pixel less gives the same sum of "A".."Z" + "a".."z" (303 pixels
// for 8 points, as MS Sans Serif's), so the templates' texts fit their
// controls as they were designed to.
struct FaceMapping {
    const char* from;
    const char* to;
    bool fixed;
    // The pixels added to the computed pixel size when the replacement face is used; fixed selects
    // the system fixed font as the fallback.
    int nPixelAdjust;
};
const FaceMapping kFaces[] = {
    {"MS Sans Serif", "Liberation Sans", false, -1},  {"MS Shell Dlg", "Liberation Sans", false, -1},
    {"MS Shell Dlg 2", "Liberation Sans", false, -1}, {"Microsoft Sans Serif", "Liberation Sans", false, -1},
    {"Helv", "Liberation Sans", false, -1},           {"System", "Liberation Sans", false, -1},
    {"Arial", "Liberation Sans", false, 0},           {"Sans", "Liberation Sans", false, -1},
    {"Tahoma", "DejaVu Sans", false, -1},             {"Segoe UI", "DejaVu Sans", false, -1},
    {"Verdana", "DejaVu Sans", false, 0},             {"Times New Roman", "Liberation Serif", false, 0},
    {"MS Serif", "Liberation Serif", false, 0},       {"Courier New", "Liberation Mono", true, 0},
    {"Courier", "Liberation Mono", true, 0},          {"Fixedsys", "DejaVu Sans Mono", true, 0},
    {"Terminal", "DejaVu Sans Mono", true, 0},        {"Lucida Console", "DejaVu Sans Mono", true, 0},
    {"Consolas", "DejaVu Sans Mono", true, 0},
};

QString MapFace(const QString& strFace, int* pAdjust)
{
    // Returns the replacement face when it is installed, else the face itself when installed, else
    // the system general font. The fixed font is used instead for a fixed face from the table. The
    // adjustment is non-zero only when a replacement is used.
    const QStringList families = QFontDatabase::families();
    bool fixed = false;
    if (pAdjust)
        *pAdjust = 0;
    for (const FaceMapping& f : kFaces)
        if (strFace.compare(QLatin1String(f.from), Qt::CaseInsensitive) == 0) {
            fixed = f.fixed;
            if (families.contains(QLatin1String(f.to), Qt::CaseInsensitive)) {
                if (pAdjust)
                    *pAdjust = f.nPixelAdjust;
                return QLatin1String(f.to);
            }
            break;
        }
    if (!strFace.isEmpty() && families.contains(strFace, Qt::CaseInsensitive))
        return strFace;
    return QFontDatabase::systemFont(fixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont).family();
}

}  // namespace

QString QtBackend::MapFaceName(const QString& strFace)
{
    return MapFace(strFace, nullptr);
}

QFont QtBackend::DialogFont(const CString& strFaceName, int nPointSize)
{
    int adjust = 0;
    // An empty face means the default dialog face, and a non-positive size means 8 points.
    QFont font(MapFace(Q(strFaceName.IsEmpty() ? CString("MS Sans Serif") : strFaceName), &adjust));
    const int points = nPointSize > 0 ? nPointSize : 8;
    // Converts points to pixels at 96 per inch, rounded: 8 points give (768 + 36) / 72 = 11
    // pixels, or 10 after a -1 adjustment, and never fewer than one.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72 + adjust));
    return font;
}

CSize QtBackend::BaseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    // The average width of 52 letters, halved with rounding: 303 pixels give 303 / 26 = 11, then
    // (11 + 1) / 2 = 6. The height is the font's line height.
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return CSize((width / 26 + 1) / 2, fm.height());
}

QFont QtBackend::FontFromLogFont(const LOGFONT& lf)
{
    int adjust = 0;
    QFont font(MapFace(QString::fromLatin1(lf.lfFaceName), &adjust));
    // Negative and positive heights are both taken as pixel heights, and zero becomes 13; for
    // example -12 with a -1 adjustment gives 11 pixels.
    const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? lf.lfHeight : 13;
    font.setPixelSize(std::max(1, static_cast<int>(height) + adjust));
    // Weights below FW_BOLD, semi-bold ones included, become normal.
    font.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

CSize QtBackend::GetDialogBaseUnits(const CString& strFaceName, int nPointSize) const
{
    return BaseUnits(DialogFont(strFaceName, nPointSize));
}

CSize QtBackend::GetScreenSize() const
{
    // Uses the available geometry, which leaves out areas the desktop reserves; without a screen,
    // the headless size is used.
    if (QScreen* s = QGuiApplication::primaryScreen())
        return CSize(s->availableGeometry().width(), s->availableGeometry().height());
    return HeadlessBackend::GetScreenSize();
}

void QtBackend::WindowCreated(CWnd& wnd)
{
    // Order matters: Connect's handlers find the window through the binding, and Sync needs the
    // widget in the map. Windows without a widget stay in the model only.
    QWidget* w = m_impl->Create(wnd);
    if (!w)
        return;
    m_impl->Bind(wnd, w);
    m_impl->Connect(wnd, w);
    m_impl->Sync(wnd);
}

void QtBackend::WindowDestroyed(CWnd& wnd)
{
    // The window is removed from the maps first, so late signals find nothing. The widget is
    // silenced, hidden and deleted later, since the destruction may run inside one of its own
    // signal handlers, as after a click.
    m_impl->prepared.erase(&wnd);
    if (auto* tip = dynamic_cast<CToolTipCtrl*>(&wnd))
        m_impl->tooltips.erase(tip);
    auto it = m_impl->widgets.find(&wnd);
    if (it != m_impl->widgets.end()) {
        QPointer<QWidget> w = it->second;
        m_impl->widgets.erase(it);
        if (w) {
            m_impl->wnds.erase(w.data());
            w->blockSignals(true);
            w->hide();
            w->deleteLater();
        }
    }
    HeadlessBackend::WindowDestroyed(wnd);
}

void QtBackend::WindowChanged(CWnd& wnd)
{
    if (m_impl->nSyncing == 0 || m_impl->Widget(&wnd))
        m_impl->Sync(wnd);
}

void QtBackend::WindowInvalidated(CWnd& wnd)
{
    // The repaint is queued, not done at once.
    if (QWidget* w = m_impl->Widget(&wnd))
        w->update();
}

void QtBackend::WindowSubclassed(CWnd& from, CWnd& to)
{
    // The widget and its prepared state move to the new object, and the resync lets the new
    // class's colours apply.
    auto it = m_impl->widgets.find(&from);
    if (it == m_impl->widgets.end())
        return;
    QPointer<QWidget> w = it->second;
    m_impl->widgets.erase(it);
    if (w) {
        m_impl->widgets[&to] = w;
        m_impl->wnds[w.data()] = &to;
    }
    if (m_impl->prepared.erase(&from))
        m_impl->prepared.insert(&to);
    m_impl->Sync(to);  // the new class may draw differently (colours on WM_CTLCOLOR)
}

void QtBackend::SetFocus(CWnd* pWnd)
{
    // The model's focus is set even for windows without a widget; an editable combo passes the
    // focus to its line edit.
    m_pFocus = pWnd;
    if (QWidget* w = m_impl->Widget(pWnd)) {
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
            c->lineEdit()->setFocus(Qt::TabFocusReason);
        else
            w->setFocus(Qt::TabFocusReason);
    }
}

BOOL QtBackend::PeekMessage(MSG* pMsg, HWND hWnd, UINT nMin, UINT nMax, BOOL bRemove)
{
    // Qt events are handled first, so the windows stay live while the library pumps messages; then
    // the queued model messages are read.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return HeadlessBackend::PeekMessage(pMsg, hWnd, nMin, nMax, bRemove);
}

BOOL QtBackend::PumpDue()
{
    // Calls CBackend's version directly, skipping any HeadlessBackend override.
    return CBackend::PumpDue();
}

// ---------------------------------------------------------------------------
// Modal dialogs

void QtBackend::RunModalDialog(CDialog& dlg)
{
    // Runs a modal loop for a dialog that has a widget; without one, the headless loop is used.
    // Scripted runs play their steps through the widgets, and unscripted runs wait for the user.
    QWidget* w = m_impl->Widget(&dlg);
    if (!w) {
        HeadlessBackend::RunModalDialog(dlg);
        return;
    }
    DialogRecord rec;
    rec.nID = dlg.GetTemplateID();
    rec.strName = dlg.GetTemplateName();
    dlg.GetWindowText(rec.strCaption);
    rec.bShown = TRUE;
    m_dialogs.push_back(rec);
    // An index, not a reference, since nested dialogs may grow m_dialogs in the meantime.
    const size_t index = m_dialogs.size() - 1;

    QPointer<QWidget> guard(w);
    m_impl->Prepare(dlg);
    if (!w->isVisible()) {
        // The dialog is made modal before it is shown, so other windows are blocked from the
        // start.
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    w->raise();
    w->activateWindow();
    // The focus set during initialisation is applied again now that the window is shown.
    if (m_pFocus)
        SetFocus(m_pFocus);
    // Pending events are handled so that the dialog is on screen before the shown hook sees it.
    QCoreApplication::processEvents();
    if (m_shownHook && guard) {
        CString label;
        if (rec.strName.IsEmpty())
            label.Format("dialog %u", rec.nID);
        else
            label.Format("dialog %s", rec.strName.GetString());
        m_shownHook(*w, label);
    }

    std::deque<DialogScript>* queue = nullptr;
    // Scripts are looked up by name for named templates and by ID otherwise; only a non-empty
    // queue counts.
    if (rec.strName.IsEmpty()) {
        auto it = m_scriptsById.find(rec.nID);
        if (it != m_scriptsById.end() && !it->second.empty())
            queue = &it->second;
    } else {
        auto it = m_scriptsByName.find(rec.strName);
        if (it != m_scriptsByName.end() && !it->second.empty())
            queue = &it->second;
    }
    if (queue || m_bAnswerUnscripted) {
        DialogScript script;
        if (queue) {
            script = std::move(queue->front());
            queue->pop_front();
        } else {
            // Without a script but with unscripted answers on, the dialog gets a single OK step.
            script.push_back(Dlg::OK());
        }
        size_t done = 0;
        for (const Dlg::Step& step : script) {
            // Steps stop once the dialog has ended, and events are handled after each step.
            if (!dlg.IsModalLoopRunning())
                break;
            RunQtStep(dlg, step);
            QCoreApplication::processEvents();
            ++done;
        }
        if (dlg.IsModalLoopRunning()) {
            // A dialog still open after its script is cancelled, and ended with IDCANCEL if
            // OnCancel did not end it.
            dlg.OnCancel();
            if (dlg.IsModalLoopRunning())
                dlg.EndDialog(IDCANCEL);
        } else if (done < script.size()) {
            CString e;
            if (rec.strName.IsEmpty())
                e.Format("dialog %u ended with %zu script step(s) left", rec.nID, script.size() - done);
            else
                e.Format("dialog %s ended with %zu script step(s) left", rec.strName.GetString(),
                         script.size() - done);
            m_errors.push_back(e);
        }
    } else {
        QEventLoop loop;
        QTimer check;
        // For a user's run, a nested event loop polls every 20 ms and quits once the model's loop
        // has ended.
        QObject::connect(&check, &QTimer::timeout, &loop, [&]() {
            if (!dlg.IsModalLoopRunning())
                loop.quit();
        });
        check.start(20);
        // The dialog may already have ended during the events handled above.
        if (dlg.IsModalLoopRunning())
            loop.exec();
    }
    // Modality is cleared only if the widget still exists, and the result is stored through the
    // saved index.
    if (guard)
        guard->setWindowModality(Qt::NonModal);
    m_dialogs[index].nResult = dlg.GetModalResult();
}

void QtBackend::RunQtStep(CDialog& dlg, const Dlg::Step& step)
{
    // Plays one script step through the Qt widgets, so it takes the same signal path as a user.
    // Steps that cannot be played that way go to the headless runner, which records the error.
    switch (step.kind) {
    case Dlg::Step::Click:
    case Dlg::Step::Check: {
        CWnd* ctl = dlg.GetDlgItem(step.nID);
        auto* b = qobject_cast<QAbstractButton*>(m_impl->Widget(ctl));
        if (!b || !ctl->IsWindowEnabled() || !ctl->IsWindowVisible()) {
            HeadlessBackend::RunStep(dlg, step);  // records the error, as headless
            return;
        }
        auto* button = dynamic_cast<CButton*>(ctl);
        // A Check step whose state already matches clicks nothing.
        if (step.kind == Dlg::Step::Check && button &&
            (button->GetCheck() != BST_UNCHECKED) == (step.nValue != 0))
            return;
        b->setFocus(Qt::MouseFocusReason);
        b->click();
        // A click that leaves the state unchanged is recorded as an error.
        if (step.kind == Dlg::Step::Check && IsWindow(button->m_hWnd) &&
            (button->GetCheck() != BST_UNCHECKED) != (step.nValue != 0)) {
            CString e;
            e.Format("dialog %u: Check: control %d did not change its state when clicked (not an automatic button?)",
                     dlg.GetTemplateID(), step.nID);
            m_errors.push_back(e);
        }
        return;
    }
    case Dlg::Step::SetText: {
        CWnd* ctl = dlg.GetDlgItem(step.nID);
        QWidget* w = m_impl->Widget(ctl);
        auto* le = qobject_cast<QLineEdit*>(w);
        auto* pe = qobject_cast<QPlainTextEdit*>(w);
        auto* cb = qobject_cast<QComboBox*>(w);
        const bool ok = ctl && ctl->IsWindowEnabled() && ctl->IsWindowVisible() && !(ctl->GetStyle() & ES_READONLY);
        if (!ok || (!le && !pe && !(cb && cb->isEditable()))) {
            HeadlessBackend::RunStep(dlg, step);
            return;
        }
        // Each text is set under the guard, then passed to the user handler as the widget holds
        // it, so the widget's length limit applies as it does for typing.
        SetFocus(ctl);
        if (le) {
            {
                Impl::SyncGuard g(*m_impl);
                le->setText(Q(step.strText));  // typing stops at the limit (maxLength)
            }
            m_impl->UserTyped(*ctl, le->text());
        } else if (pe) {
            QString t = Q(step.strText);
            t.remove('\r');
            {
                Impl::SyncGuard g(*m_impl);
                pe->setPlainText(t);
            }
            m_impl->UserTyped(*ctl, pe->toPlainText());
        } else {
            {
                Impl::SyncGuard g(*m_impl);
                cb->setEditText(Q(step.strText));
            }
            m_impl->UserComboTyped(*ctl, cb->currentText());
        }
        return;
    }
    case Dlg::Step::Select:
    case Dlg::Step::SelectString: {
        CWnd* ctl = dlg.GetDlgItem(step.nID);
        QWidget* w = m_impl->Widget(ctl);
        auto* lw = qobject_cast<QListWidget*>(w);
        auto* cb = qobject_cast<QComboBox*>(w);
        auto* list = dynamic_cast<CListBox*>(ctl);
        auto* combo = dynamic_cast<CComboBox*>(ctl);
        int index = step.nValue;
        if (step.kind == Dlg::Step::SelectString)
            index = list ? list->FindString(-1, step.strText) : combo ? combo->FindString(-1, step.strText) : -1;
        const int count = list ? list->GetCount() : combo ? combo->GetCount() : 0;
        // A missing, disabled or hidden control, one without a list or combo widget, or an index
        // outside the items goes to the headless runner.
        if (!ctl || !ctl->IsWindowEnabled() || !ctl->IsWindowVisible() || !(lw || cb) || index < 0 ||
            index >= count) {
            HeadlessBackend::RunStep(dlg, step);
            return;
        }
        SetFocus(ctl);
        if (lw) {
            lw->setCurrentRow(index);  // the row change notifies, as a user's choice
            // The direct call covers a row that was already current in the widget, when no signal
            // fires.
            if (list->GetCurSel() != index)
                m_impl->UserSelectedRow(*ctl, index);
        } else {
            {
                Impl::SyncGuard g(*m_impl);
                // For combos, the index is set under the guard and the choice passed on
                // explicitly, since setCurrentIndex does not emit activated.
                cb->setCurrentIndex(index);
            }
            m_impl->UserComboSelected(*ctl, index);
        }
        return;
    }
    default:
        HeadlessBackend::RunStep(dlg, step);
        return;
    }
}

// ---------------------------------------------------------------------------
// Message boxes and help

int QtBackend::DoMessageBox(CWnd* pOwner, const CString& strText, const CString& strCaption, UINT nType,
                            UINT nIDHelp)
{
    // Shows a message box and returns the ID of the button pressed. Each call is recorded with its
    // answer and passed to the hook.
    MessageBoxRecord rec;
    rec.strCaption = strCaption;
    rec.strText = strText;
    rec.nType = nType;
    rec.nIDHelp = nIDHelp;
    rec.nAnswer = AfxMessageBoxDefaultAnswer(nType);
    bool bAnswer = m_bAnswerUnscripted;
    // A queued answer is used only when the box has that button; otherwise an error is recorded
    // and the type's default answer stays.
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        bAnswer = true;
        if (AfxMessageBoxHasButton(nType, answer)) {
            rec.nAnswer = answer;
        } else {
            CString e;
            e.Format("message box \"%s\" (%s) has no button for the scripted answer %d", strText.GetString(),
                     AfxMessageBoxButtonsName(nType), answer);
            m_errors.push_back(e);
        }
    }

    QWidget* owner = nullptr;
    // The owner widget comes from the owner's top-level window or that window's owners, else from
    // the window holding the focus; with neither, the box has no parent.
    for (CWnd* w = pOwner ? TopOf(pOwner) : nullptr; w && !owner; w = w->GetOwner())
        owner = m_impl->Widget(w);
    if (!owner)
        if (CWnd* focus = GetFocus())
            owner = m_impl->Widget(TopOf(focus));
    QMessageBox box(owner);
    box.setWindowTitle(Q(strCaption));
    box.setText(Q(strText));
    box.setTextFormat(Qt::PlainText);
    box.setFont(DialogFont("MS Sans Serif", 8));
    // The icon bits choose the icon; other values show none.
    switch (nType & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Button {
        int id;
        const char* text;
        QMessageBox::ButtonRole role;
    };
    std::vector<Button> buttons;
    // The button bits choose the set of buttons; unknown values give OK alone.
    switch (nType & 0x0F) {
    case MB_OKCANCEL: buttons = {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{IDABORT, "&Abort", QMessageBox::RejectRole},
                   {IDRETRY, "&Retry", QMessageBox::AcceptRole},
                   {IDIGNORE, "&Ignore", QMessageBox::AcceptRole}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{IDYES, "&Yes", QMessageBox::YesRole},
                   {IDNO, "&No", QMessageBox::NoRole},
                   {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
        break;
    case MB_YESNO: buttons = {{IDYES, "&Yes", QMessageBox::YesRole}, {IDNO, "&No", QMessageBox::NoRole}}; break;
    case MB_RETRYCANCEL: buttons = {{IDRETRY, "&Retry", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}}; break;
    default: buttons = {{IDOK, "OK", QMessageBox::AcceptRole}}; break;
    }
    std::map<QAbstractButton*, int> ids;
    QPushButton* byId[16] = {};
    for (const Button& b : buttons) {
        QPushButton* pb = box.addButton(QString::fromLatin1(b.text), b.role);
        ids[pb] = b.id;
        byId[b.id] = pb;
        // Cancel, or a lone button, becomes the Escape button; Yes/No and Abort/Retry/Ignore have
        // none.
        if (b.id == IDCANCEL || (buttons.size() == 1))
            box.setEscapeButton(pb);
    }
    // The second or third default-button flag makes that button the default; Yes/No/Cancel with
    // 0x100 defaults to No. An index past the last button leaves Qt's choice.
    const int defIndex = (nType & 0x300) == 0x200 ? 2 : (nType & 0x300) == 0x100 ? 1 : 0;
    if (defIndex < static_cast<int>(buttons.size()))
        box.setDefaultButton(byId[buttons[static_cast<size_t>(defIndex)].id]);

    const int answer = rec.nAnswer;
    // Runs once exec has started: the hook sees the box, then a scripted or unscripted answer
    // clicks its button.
    QTimer::singleShot(0, &box, [&]() {
        if (m_shownHook)
            m_shownHook(box, "message box");
        if (bAnswer && answer >= 0 && answer < 16 && byId[answer])
            byId[answer]->click();
    });
    box.exec();
    auto it = ids.find(box.clickedButton());
    // The clicked button's ID is returned; a box closed without a click counts as its Escape
    // button.
    if (it != ids.end())
        rec.nAnswer = it->second;
    else if (box.escapeButton())
        rec.nAnswer = ids[box.escapeButton()];
    m_messageBoxes.push_back(rec);
    if (m_hook)
        m_hook(rec);
    return rec.nAnswer;
}

void QtBackend::WinHelp(CWnd* pWnd, DWORD_PTR dwData, UINT nCmd)
{
    // Recorded the headless way first. Only context and popup commands with a known help text show
    // it, at the focused window's widget, else at pWnd's, else at the pointer.
    HeadlessBackend::WinHelp(pWnd, dwData, nCmd);
    if (nCmd != HELP_CONTEXTPOPUP && nCmd != HELP_CONTEXT)
        return;
    auto it = m_helpTexts.find(dwData);
    if (it == m_helpTexts.end())
        return;
    m_strLastPopup = it->second;
    QWidget* anchor = nullptr;
    if (CWnd* focus = GetFocus())
        anchor = m_impl->Widget(focus);
    if (!anchor && pWnd)
        anchor = m_impl->Widget(pWnd);
    QPoint pos = anchor ? anchor->mapToGlobal(anchor->rect().center()) : QCursor::pos();
    QWhatsThis::showText(pos, Q(it->second), anchor);
}

// ---------------------------------------------------------------------------
// Screen, pointer, sounds, fonts, folder and file pickers

CSize QtBackend::GetScreenDpi() const
{
    // The primary screen's logical DPI, rounded; without a screen, the headless value.
    if (QScreen* s = QGuiApplication::primaryScreen())
        return CSize(qRound(s->logicalDotsPerInchX()), qRound(s->logicalDotsPerInchY()));
    return HeadlessBackend::GetScreenDpi();
}

CWnd* QtBackend::SetCapture(CWnd* pWnd)
{
    // A previous capture loses its grab unless it is the same window; null releases without
    // grabbing.
    CWnd* previous = HeadlessBackend::SetCapture(pWnd);
    if (QWidget* w = m_impl->Widget(previous); w && previous != pWnd)
        w->releaseMouse();
    if (QWidget* w = m_impl->Widget(pWnd))
        w->grabMouse();
    return previous;
}

HCURSOR QtBackend::SetCursor(HCURSOR hCursor)
{
    HCURSOR previous = HeadlessBackend::SetCursor(hCursor);
    const Qt::CursorShape shape = CursorShape(AfxCursorName(hCursor));
    // Busy cursors cover the whole application until another cursor is set;
    // the others belong to the window under the pointer (or the one that
    // has the capture), as a window sets them on WM_SETCURSOR.
    if (m_bOverrideCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_bOverrideCursor = false;
    }
    if (shape == Qt::WaitCursor || shape == Qt::BusyCursor) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        m_bOverrideCursor = true;
        return previous;
    }
    // The cursor goes to the widget asking on WM_SETCURSOR, else to the capture window's, else to
    // the widget under the pointer, and only to a widget of a model window. The arrow clears a
    // widget's own cursor.
    QWidget* target = m_impl->pCursorTarget;
    if (!target)
        target = m_impl->Widget(GetCapture());
    if (!target)
        target = QApplication::widgetAt(QCursor::pos());
    if (target && WndOf(target)) {
        if (shape == Qt::ArrowCursor)
            target->unsetCursor();
        else
            target->setCursor(shape);
    }
    return previous;
}

void QtBackend::MessageBeep(UINT uType)
{
    HeadlessBackend::MessageBeep(uType);
    // The beep is recorded before it sounds.
    QApplication::beep();
}

std::vector<CString> QtBackend::GetFontFaces() const
{
    std::vector<CString> faces = HeadlessBackend::GetFontFaces();  // a test's list, when set
    if (!faces.empty())
        return faces;
    // Qt's private families are left out, and names go through Latin-1.
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            faces.push_back(C(family));
    return faces;
}

int QtBackend::BrowseForFolder(CWnd* pOwner, const CString& strTitle, const CString& strStart, CString& rFolder)
{
    // Scripted answers go the headless way; otherwise Qt's own, non-native folder picker is shown
    // and counted.
    if (!m_folderAnswers.empty() || m_bAnswerUnscripted)
        return HeadlessBackend::BrowseForFolder(pOwner, strTitle, strStart, rFolder);
    ++m_nFolderPickers;
    QWidget* owner = pOwner ? m_impl->Widget(TopOf(pOwner)) : nullptr;
    QFileDialog picker(owner, Q(strTitle), Q(strStart));
    picker.setOption(QFileDialog::DontUseNativeDialog, true);
    picker.setOption(QFileDialog::ShowDirsOnly, true);
    picker.setFileMode(QFileDialog::Directory);
    picker.setAcceptMode(QFileDialog::AcceptOpen);
    if (m_shownHook)
        QTimer::singleShot(0, &picker, [this, &picker]() { m_shownHook(picker, "folder picker"); });
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty())
        return FolderCancelled;
    // cleanPath removes redundant separators, such as a trailing slash.
    rFolder = C(QDir::cleanPath(picker.selectedFiles().first()));
    return FolderChosen;
}

INT_PTR QtBackend::DoFileDialog(CFileDialog& dlg)
{
    // Scripted runs (and hosts' own templates) go through the template, as
    // headless; a user gets Qt's file dialog (never the native one, so that
    // tests can drive it).
    const bool scripted = dlg.m_ofn.Flags & OFN_ENABLETEMPLATE ||
                          PendingDialogScripts(1536) > 0 || m_bAnswerUnscripted;
    if (scripted)
        return HeadlessBackend::DoFileDialog(dlg);
    QWidget* owner = nullptr;
    if (CWnd* parent = dlg.m_pParentWnd)
        owner = m_impl->Widget(TopOf(parent));
    QFileDialog fd(owner);
    fd.setOption(QFileDialog::DontUseNativeDialog, true);
    fd.setAcceptMode(dlg.m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Open dialogs with OFN_FILEMUSTEXIST accept only existing files; every other case accepts any
    // name.
    fd.setFileMode(dlg.m_bOpenFileDialog && (dlg.m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                                 : QFileDialog::AnyFile);
    // The checks of OK (overwrite prompt, folder and file must exist) are
    // the dialog object's own, after the choice.
    fd.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Without a title, the dialog is named Open or Save As.
    if (dlg.m_ofn.lpstrTitle)
        fd.setWindowTitle(QString::fromLatin1(dlg.m_ofn.lpstrTitle));
    else
        fd.setWindowTitle(dlg.m_bOpenFileDialog ? "Open" : "Save As");
    QStringList filters;
    for (int i = 0; i < dlg.GetFilterCount(); ++i)
        filters << NameFilter(dlg.GetFilterDescription(i), dlg.GetFilterPattern(i));
    // The 1-based filter index is preselected when it is in range.
    if (!filters.isEmpty()) {
        fd.setNameFilters(filters);
        const int index = static_cast<int>(dlg.m_ofn.nFilterIndex);
        if (index >= 1 && index <= filters.size())
            fd.selectNameFilter(filters[index - 1]);
    }
    QString folder;
    // Starts in the initial folder, else in the dialog object's current folder.
    if (dlg.m_ofn.lpstrInitialDir && *dlg.m_ofn.lpstrInitialDir)
        folder = QString::fromLatin1(dlg.m_ofn.lpstrInitialDir);
    else
        folder = Q(dlg.GetCurrentFolder());
    if (!folder.isEmpty())
        fd.setDirectory(folder);
    // A given file name is preselected, and Qt adds the default extension when the chosen name has
    // none.
    if (dlg.m_ofn.lpstrFile && *dlg.m_ofn.lpstrFile)
        fd.selectFile(QString::fromLatin1(dlg.m_ofn.lpstrFile));
    if (dlg.m_ofn.lpstrDefExt && *dlg.m_ofn.lpstrDefExt)
        fd.setDefaultSuffix(QString::fromLatin1(dlg.m_ofn.lpstrDefExt));
    for (;;) {
        if (m_shownHook)
            QTimer::singleShot(0, &fd, [this, &fd]() { m_shownHook(fd, "file dialog"); });
        if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
            return IDCANCEL;
        // The filter the user ended on is written back 1-based, so callers such as Export can map
        // it to a format.
        const int index = static_cast<int>(filters.indexOf(fd.selectedNameFilter()));
        if (index >= 0)
            dlg.SelectFilter(index + 1);
        // AcceptFileName applies the dialog object's own checks to the chosen path.
        if (dlg.AcceptFileName(C(fd.selectedFiles().first())))
            return IDOK;
        // Refused (a message box said why): the user chooses again.
    }
}

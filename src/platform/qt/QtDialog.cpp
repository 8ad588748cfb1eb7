/*
 * Qt peer for the layer's dialogs. DialogPeer builds one widget per control definition and keeps
 * each under its control id. controlChanged pushes the dialog's state into a widget, and signal
 * handlers carry the user's input back through the dialog's acceptTyped, userSetText, pressButton,
 * userSelect and userDoubleClick. The dialog's state is the reference, and the widgets mirror it.
 * Control text is CP932, and it crosses to and from QString through fromCp932 and toCp932Lossy.
 * QtDialogWidget sends close requests and keys to the dialog, and detach cuts the peer off from
 * its widget, whose deletion is deferred to the peer's end.
 */
#include "platform/qt/QtDialog.h"

#include "platform/qt/QtKeys.h"
#include "platform/text/Cp932.h"

#include <algorithm>
#include <QApplication>
#include <QFont>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace kiv::qt {

using ui::ControlKind;

namespace {

// A control's text with a stray byte keeps the rest of its text: only that byte is marked.
QString fromCp932(const std::string& s) { return QString::fromStdString(text::toUtf8(s)); }

// Characters that CP932 cannot hold are dropped, as they could not be typed into the control.
std::string toCp932Lossy(const QString& q) {
    // Conversion goes one UTF-16 unit at a time. Surrogate halves are skipped, so "a😀b" becomes
    // "ab", and any character utf8ToCp932 rejects is dropped the same way.
    std::string out;
    for (QChar c : q) {
        if (c.isSurrogate())
            continue;
        if (auto b = text::utf8ToCp932(QString(c).toStdString()))
            out += *b;
    }
    return out;
}

// Windows line breaks in the control's text, Qt's in the widget.
QString multilineOf(const std::string& cp932) { return fromCp932(cp932).replace("\r\n", "\n"); }
// "a\nb" becomes "a\r\nb" before conversion, the reverse of multilineOf.
std::string multilineTo(const QString& q) {
    QString s = q;
    s.replace("\n", "\r\n");
    return toCp932Lossy(s);
}

// Removes mnemonic ampersands: "&File" shows as "File" and "A&&B" as "A&B". A lone '&' at the end
// is dropped.
QString labelText(const std::string& cp932) {
    QString s = fromCp932(cp932);
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Left and Right are centred vertically, so cell text lines up with Center's.
Qt::Alignment qtAlign(ui::Align a) {
    switch (a) {
    case ui::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ui::Align::Center: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// Escape leaves the closing to the dialog: the window closes only when the dialog ends through
// endModal.
void QtDialogWidget::reject() {
    if (m_Peer)
        m_Peer->dialog().dispatchClose();
}

void QtDialogWidget::closeEvent(QCloseEvent* e) {
    // The window's own close is refused for the same reason. The dialog decides through
    // dispatchClose.
    e->ignore();
    if (m_Peer)
        m_Peer->dialog().dispatchClose();
}

bool QtDialogWidget::eventFilter(QObject* o, QEvent* e) {
    // This filter is installed on the dialog widget and on its controls. A key the dialog handles
    // goes no further.
    if (e->type() == QEvent::KeyPress && m_Peer) {
        auto* ke = static_cast<QKeyEvent*>(e);
        int vk = virtualKeyOf(ke->key(), ke->modifiers());
        // Inside an open drop-down list the keys belong to the list.
        if (auto* combo = qobject_cast<QComboBox*>(o); combo && combo->view()->isVisible())
            return false;
        if (vk && m_Peer->dialog().handleKey(vk, keyModsOf(ke->modifiers())))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

// The title is set as UTF-8 here, while control texts are CP932.
DialogPeer::DialogPeer(ui::Dialog& d, QWidget* owner) : m_Dialog(d) {
    m_Widget = new QtDialogWidget(this, owner);
    m_Widget->setWindowTitle(QString::fromStdString(d.title()));
    // Dialog units are laid out for a 12-pixel dialog font (a 6 x 13 pixel cell): captions sized
    // for it fit their controls only in a font of that size.
    QFont font = m_Widget->font();
    font.setPixelSize(12);
    m_Widget->setFont(font);
    // The widget filters its own events as well as its controls', so keys reach handleKey
    // whichever widget has the focus.
    m_Widget->installEventFilter(m_Widget);
    build();
    // Focus changes anywhere in the application arrive here. controlOf gives 0 for widgets outside
    // this dialog, so only this dialog's controls are reported.
    m_FocusConnection = QObject::connect(qApp, &QApplication::focusChanged, m_Widget, [this](QWidget*, QWidget* now) {
        if (int id = controlOf(now))
            m_Dialog.userFocus(id);
    });
}

DialogPeer::~DialogPeer() {
    // The peer may be destroyed while its widget is still delivering an event, so deletion waits
    // for the event loop.
    detach();
    if (m_Detached)
        m_Detached->deleteLater();
}

void DialogPeer::detach() {
    // The focus connection is cut first, so hiding the widget below cannot report focus changes to
    // the dialog as it goes.
    QObject::disconnect(m_FocusConnection);
    // A second call finds no widget and returns. m_Detached keeps the first widget for the
    // destructor.
    if (!m_Widget)
        return;
    m_Widget->detach();
    // Cutting the controls' signals stops their handlers, which hold a pointer to the dialog, from
    // reaching it afterwards.
    for (auto& [id, w] : m_Widgets)
        if (w)
            w->disconnect();
    m_Widget->hide();
    // The widget may be delivering one of its own events: it goes with the peer, after the event.
    m_Detached = m_Widget;
    m_Widget = nullptr;
}

// Walks from the widget up through its parents until the dialog widget. An editable combo's inner
// line edit thus maps to the combo's id. A widget not in the map, or outside the dialog, gives 0.
int DialogPeer::controlOf(QWidget* w) const {
    for (; w && w != m_Widget; w = w->parentWidget())
        for (auto& [id, widget] : m_Widgets)
            if (widget == w)
                return id;
    return 0;
}

void DialogPeer::build() {
    // Widgets are created in control order and placed from the control's pixel rectangle.
    for (const ui::Control& c : m_Dialog.controls()) {
        if (c.def.kind == ControlKind::Tree)
            continue;   // a window of the layer, created by the dialog
        QWidget* w = nullptr;
        switch (c.def.kind) {
        case ControlKind::Static: w = new QLabel(m_Widget); break;
        case ControlKind::Edit:
            if (c.def.style & ui::EditMultiline) {
                auto* pe = new QPlainTextEdit(m_Widget);
                // A box one line high has no room for scroll bars (a multi-line edit without
                // them, as a one-line entry of a line that may break).
                if (c.pixels.height() < 2 * 13 + 8) {
                    pe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    pe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                }
                w = pe;
            } else
                w = new QLineEdit(m_Widget);
            break;
        case ControlKind::Button: {
            auto* b = new QPushButton(m_Widget);
            // Without this, a Qt push button in a dialog becomes the default when it takes the
            // focus. The default is set only from the DefaultButton style in controlChanged.
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case ControlKind::CheckBox: w = new QCheckBox(m_Widget); break;
        case ControlKind::Radio: {
            auto* r = new QRadioButton(m_Widget);
            r->setAutoExclusive(false);   // the dialog keeps the groups
            w = r;
            break;
        }
        case ControlKind::Combo: {
            auto* cb = new QComboBox(m_Widget);
            // NoInsert keeps Enter from adding typed text to the list, so the items stay those the
            // dialog holds.
            cb->setEditable(!(c.def.style & ui::ComboDropList));
            cb->setInsertPolicy(QComboBox::NoInsert);
            w = cb;
            break;
        }
        case ControlKind::ListBox: w = new QListWidget(m_Widget); break;
        case ControlKind::ListView: {
            auto* t = new QTreeWidget(m_Widget);
            t->setRootIsDecorated(false);
            t->setSelectionBehavior(QAbstractItemView::SelectRows);
            t->setAllColumnsShowFocus(c.def.style & ui::ListFullRowSelect);
            if (c.def.style & ui::ListGridLines)
                t->setStyleSheet("QTreeWidget::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }");
            w = t;
            break;
        }
        case ControlKind::GroupBox: w = new QGroupBox(m_Widget); break;
        case ControlKind::Progress: w = new QProgressBar(m_Widget); break;
        case ControlKind::Tree: break;
        }
        if (!w)
            continue;
        // A combo box's height in the table includes its drop-down list.
        int h = c.def.kind == ControlKind::Combo ? w->sizeHint().height() : c.pixels.height();
        w->setGeometry(c.pixels.left, c.pixels.top, c.pixels.width(), h);
        if (c.def.kind == ControlKind::GroupBox)
            w->lower();
        // Id-less static texts are the only widgets not filtered.
        if (c.def.id > 0 || c.def.kind != ControlKind::Static)
            w->installEventFilter(m_Widget);
        // Controls without an id get a negative key from their index: index 0 gives -1000 and
        // index 3 gives -1003. These never meet a positive id and are distinct for each control.
        int key = c.def.id > 0 ? c.def.id : -static_cast<int>(&c - m_Dialog.controls().data()) - 1000;
        m_Widgets[key] = w;
        // Controls with an id are wired and filled from the dialog's state. Id-less labels and
        // group boxes get their text once, here.
        if (c.def.id > 0) {
            connectControl(c, w);
            controlChanged(c.def.id);
        } else {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(labelText(c.text));
            if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(labelText(c.text));
        }
        // In an editable combo, the inner line edit receives the keys, so it needs the filter too.
        if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
            cb->lineEdit()->installEventFilter(m_Widget);
    }
}

void DialogPeer::connectControl(const ui::Control& c, QWidget* w) {
    // The handlers capture the dialog rather than the peer, except the button handler, which needs
    // the peer to refresh its widget.
    int id = c.def.id;
    ui::Dialog* d = &m_Dialog;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // textEdited fires only for the user's typing, not for setText. acceptTyped may shorten
        // the text, and the widget is then set to what was kept with its signals blocked. If the
        // cursor was at 5 and 3 characters are kept, it ends at 3.
        QObject::connect(e, &QLineEdit::textEdited, e, [d, id, e](const QString& t) {
            std::string typed = toCp932Lossy(t);
            std::string kept = d->acceptTyped(id, typed);
            if (kept != typed) {
                QSignalBlocker block(e);
                int pos = e->cursorPosition();
                e->setText(fromCp932(kept));
                e->setCursorPosition(std::min(pos, static_cast<int>(e->text().size())));
            }
            // The dialog is told the kept text, never the rejected typing.
            d->userSetText(id, kept);
        });
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        // textChanged also fires when the text is set, but controlChanged blocks signals while it
        // sets the text, so only the user's changes reach the dialog.
        QObject::connect(pe, &QPlainTextEdit::textChanged, pe, [d, id, pe] { d->userSetText(id, multilineTo(pe->toPlainText())); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Pressing a button may end the dialog and detach this peer, so the widget is refreshed
        // only while it is still attached.
        QObject::connect(b, &QAbstractButton::clicked, b, [this, d, id] {
            d->pressButton(id);
            if (m_Widget)
                controlChanged(id);   // the dialog's state, not the widget's own toggle
        });
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (cb->lineEdit())
            QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb,
                             [d, id](const QString& t) { d->userSetText(id, toCp932Lossy(t)); });
        // activated fires only for a choice the user makes, not for setCurrentIndex.
        QObject::connect(cb, &QComboBox::activated, cb, [d, id](int index) { d->userSelect(id, index); });
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        QObject::connect(lw, &QListWidget::itemSelectionChanged, lw, [d, id, lw] {
            auto sel = lw->selectedItems();
            // An empty selection is reported as -1.
            d->userSelect(id, sel.isEmpty() ? -1 : lw->row(sel.front()));
        });
        QObject::connect(lw, &QListWidget::itemDoubleClicked, lw, [d, id](QListWidgetItem*) { d->userDoubleClick(id); });
    } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
        QObject::connect(tw, &QTreeWidget::itemSelectionChanged, tw, [d, id, tw] {
            auto sel = tw->selectedItems();
            // The row reported is the first selected top-level line, or -1 when none is selected.
            d->userSelect(id, sel.isEmpty() ? -1 : tw->indexOfTopLevelItem(sel.front()));
        });
        QObject::connect(tw, &QTreeWidget::itemDoubleClicked, tw, [d, id](QTreeWidgetItem*, int) { d->userDoubleClick(id); });
    }
}

void DialogPeer::controlChanged(int id) {
    auto it = m_Widgets.find(id);
    const ui::Control* c = m_Dialog.control(id);
    // An unknown id, a widget already gone, or an id the dialog does not know leaves everything as
    // it is.
    if (it == m_Widgets.end() || !it->second || !c)
        return;
    QWidget* w = it->second;
    // While the dialog's state is pushed in, the widget's signals are blocked, so the handlers
    // above do not send it back to the dialog.
    QSignalBlocker block(w);
    w->setEnabled(c->enabled);
    w->setVisible(c->visible);
    if (auto* pb = qobject_cast<QProgressBar*>(w)) {
        // A high bound below the low one makes an empty range: low 10 and high 5 give 10 to 10.
        // The position is clamped into the range.
        pb->setRange(c->rangeLow, std::max(c->rangeLow, c->rangeHigh));
        pb->setValue(std::clamp(c->pos, pb->minimum(), pb->maximum()));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(labelText(c->text));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QString t = fromCp932(c->text);
        // The text is set only when it differs, so a matching text keeps the user's cursor and
        // selection.
        if (e->text() != t)
            e->setText(t);
        e->setReadOnly(c->def.style & ui::EditReadOnly);
        if (c->def.style & ui::EditRight)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The validator is added once. It allows an empty text and ASCII or full-width digits.
        if (c->def.style & ui::EditNumber)
            if (!e->validator())
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9０-９]*"), e));
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QString t = multilineOf(c->text);
        if (pe->toPlainText() != t)
            pe->setPlainText(t);
        pe->setReadOnly(c->def.style & ui::EditReadOnly);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Items are rebuilt only when their count or any text differs.
        if (cb->count() != static_cast<int>(c->items.size()) ||
            [&] {
                for (int i = 0; i < cb->count(); ++i)
                    if (cb->itemText(i) != fromCp932(c->items[static_cast<std::size_t>(i)]))
                        return true;
                return false;
            }()) {
            cb->clear();
            for (const std::string& s : c->items)
                cb->addItem(fromCp932(s));
        }
        // With curSel -1, no item is current. An editable combo's text is then set to the
        // control's text, overwriting what the chosen item put there.
        cb->setCurrentIndex(c->curSel);
        if (cb->lineEdit())
            cb->lineEdit()->setText(fromCp932(c->text));
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        if (lw->count() != static_cast<int>(c->items.size()) ||
            [&] {
                for (int i = 0; i < lw->count(); ++i)
                    if (lw->item(i)->text() != fromCp932(c->items[static_cast<std::size_t>(i)]))
                        return true;
                return false;
            }()) {
            lw->clear();
            for (const std::string& s : c->items)
                lw->addItem(fromCp932(s));
        }
        // For -1 the selection is also cleared, so no row stays highlighted.
        lw->setCurrentRow(c->curSel, QItemSelectionModel::ClearAndSelect);
        if (c->curSel < 0)
            lw->clearSelection();
    } else if (auto* tw = qobject_cast<QTreeWidget*>(w)) {
        // Columns are rebuilt only when their count changes. Headings are taken as UTF-8, unlike
        // the cells, which are CP932.
        if (tw->columnCount() != static_cast<int>(c->columns.size())) {
            QStringList heads;
            for (const ui::ListColumn& col : c->columns)
                heads << QString::fromStdString(col.heading);
            tw->setColumnCount(static_cast<int>(c->columns.size()));
            tw->setHeaderLabels(heads);
            for (int i = 0; i < static_cast<int>(c->columns.size()); ++i) {
                tw->setColumnWidth(i, c->columns[static_cast<std::size_t>(i)].width);
                tw->headerItem()->setTextAlignment(i, qtAlign(c->columns[static_cast<std::size_t>(i)].align));
            }
        }
        // The lines are made again only when they changed: a click that selects a line comes back
        // here, and lines made again under the mouse lose the second click of a double click and
        // draw the selected line without its text.
        const bool sameRows = tw->topLevelItemCount() == static_cast<int>(c->rows.size()) && [&] {
            for (int r = 0; r < tw->topLevelItemCount(); ++r) {
                const auto& row = c->rows[static_cast<std::size_t>(r)];
                const QTreeWidgetItem* item = tw->topLevelItem(r);
                // A line is compared only over the cells its row holds.
                for (int i = 0; i < static_cast<int>(row.size()); ++i)
                    if (item->text(i) != fromCp932(row[static_cast<std::size_t>(i)]))
                        return false;
            }
            return true;
        }();
        if (!sameRows) {
            tw->clear();
            for (const auto& row : c->rows) {
                auto* item = new QTreeWidgetItem(tw);
                for (int i = 0; i < static_cast<int>(row.size()); ++i) {
                    item->setText(i, fromCp932(row[static_cast<std::size_t>(i)]));
                    if (i < static_cast<int>(c->columns.size()))
                        item->setTextAlignment(i, qtAlign(c->columns[static_cast<std::size_t>(i)].align));
                }
            }
        }
        // A selection outside the lines clears it, rather than pointing at a missing line.
        if (c->curSel >= 0 && c->curSel < tw->topLevelItemCount())
            tw->setCurrentItem(tw->topLevelItem(c->curSel), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            tw->clearSelection();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(fromCp932(c->text));
        // Only checkable buttons take the check state, so a push button is never toggled by it.
        if (b->isCheckable() || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            b->setChecked(c->checked != 0);
        if (auto* pb = qobject_cast<QPushButton*>(w))
            pb->setDefault(c->def.style & ui::DefaultButton);
        // Right-to-left layout puts the check box to the right of its text.
        if (auto* cb = qobject_cast<QCheckBox*>(w); cb && (c->def.style & ui::TextLeft))
            cb->setLayoutDirection(Qt::RightToLeft);
    }
}

void DialogPeer::focusControl(int id, bool selectAll) {
    auto it = m_Widgets.find(id);
    if (it == m_Widgets.end() || !it->second)
        return;
    QWidget* w = it->second;
    w->setFocus(Qt::OtherFocusReason);
    // Line edits follow selectAll: without it, the cursor goes to the end with nothing selected.
    // An editable combo's text and a multi-line edit are selected whole either way.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !selectAll)
        e->end(false);
    else if (e)
        e->selectAll();
    else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        cb->lineEdit()->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->selectAll();
}

void DialogPeer::setGeometry(const ui::Rect& r) {
    if (!m_Widget)
        return;
    // Only the size is applied, and it is fixed, so the user cannot resize the window. The
    // rectangle's position is not used here.
    m_Widget->setFixedSize(r.width(), r.height());
    m_Dialog.dispatchSize({r.width(), r.height()});
}

void DialogPeer::setVisible(bool on) {
    if (m_Widget)
        m_Widget->setVisible(on);
}

// This activates the dialog's window, not a control within it.
void DialogPeer::setFocus() {
    if (m_Widget)
        m_Widget->activateWindow();
}

void DialogPeer::setTitle(const std::string& utf8) {
    if (m_Widget)
        m_Widget->setWindowTitle(QString::fromStdString(utf8));
}

void DialogPeer::endModal(int code) {
    // done ends the exec() that runModal started, with this code. After detach, the call does
    // nothing.
    if (m_Widget)
        m_Widget->done(code);
}

} // namespace kiv::qt

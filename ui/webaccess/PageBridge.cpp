/*
 * Keeps the page's mirror of the program's windows current and carries the page's actions back to
 * the widgets. Accessibility events reach the live bridge through a static handler and a
 * file-level pointer; they note new windows and announcements and start a zero-length timer, so a
 * burst of events ends in one Flush. Flush reads the windows into a snapshot, sends how it differs
 * from the last one and keeps it as the base for the next. Page actions enter as JSON through Act
 * and pass the checks in Target before they touch a widget.
 */
#include "ui/webaccess/PageBridge.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <utility>

#include "ui/common/Modality.h"
#include "ui/webaccess/PageReader.h"
#include "ui/webaccess/PageUpdates.h"

namespace zoridozo {

namespace {

// Qt's update handler is a plain function with no room for an object, so OnUpdate finds its bridge
// here.
PageBridge* bridge = nullptr;

QPlatformAccessibility* PlatformAccessibility() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration != nullptr ? integration->accessibility() : nullptr;
}

bool IsMirroredWindow(const QWidget* widget) {
  const Qt::WindowType type = widget->windowType();
  // Popups, tool tips and splash screens are top-level widgets too, but have other window types
  // and stay out of the mirror.
  return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

// The object behind `id` if it takes input from the page as the desktop's
// clicks and keys would reach it: shown, enabled, not blocked by a modal
// window. A screen reader may hold on to elements of a hidden window, and
// an action may be on its way while a window opens.
QAccessibleInterface* Target(unsigned id) {
  QAccessibleInterface* face = QAccessible::accessibleInterface(id);
  if (face == nullptr || !face->isValid()) {
    return nullptr;
  }
  auto* widget = qobject_cast<QWidget*>(face->object());
  if (widget == nullptr || !widget->isVisible() || !widget->isEnabled() ||
      IsBlockedByModalWindow(widget)) {
    return nullptr;
  }
  return face;
}

void DoAction(QAccessibleInterface* face, const QString& action) {
  QAccessibleActionInterface* actions = face != nullptr ? face->actionInterface() : nullptr;
  // Only an action the object itself lists is run; a null `face`, which is how Target refuses,
  // ends here as well.
  if (actions != nullptr && actions->actionNames().contains(action)) {
    actions->doAction(action);
  }
}

// Whether `updates` give the element `id` a value.
bool SaysValue(const QJsonArray& updates, unsigned id) {
  // A move or focus operation can name the same element without a value, so the key itself is
  // looked for; an empty string under it still counts.
  return std::any_of(updates.begin(), updates.end(), [id](const QJsonValue& update) {
    const QJsonObject object = update.toObject();
    return object.value(QStringLiteral("id")).toDouble() == static_cast<double>(id) &&
           object.contains(QStringLiteral("value"));
  });
}

}  // namespace

PageBridge::PageBridge(Sink send, QObject* parent)
    : QObject(parent), send_(std::move(send)), flush_(new QTimer(this)) {
  flush_->setSingleShot(true);
  // A zero interval fires once the events already waiting are handled, so changes made together
  // are read together.
  flush_->setInterval(0);
  connect(flush_, &QTimer::timeout, this, &PageBridge::Flush);
  // Set before the handler goes in, because OnUpdate drops events while this is null.
  bridge = this;
  QAccessible::installUpdateHandler(&PageBridge::OnUpdate);
  // Where Qt has no accessibility of its own (WebAssembly, offscreen) its
  // stand-in is off, and widgets then tell of no change.
  QPlatformAccessibility* platform = PlatformAccessibility();
  if (platform != nullptr && !platform->isActive()) {
    platform->setActive(true);
    activated_ = true;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) {
      AddWindow(window);
    }
  }
  Schedule();
}

PageBridge::~PageBridge() {
  // The handler goes first, so no event can reach a bridge that is being destroyed.
  QAccessible::installUpdateHandler(nullptr);
  bridge = nullptr;
  QPlatformAccessibility* platform = PlatformAccessibility();
  if (activated_ && platform != nullptr) {
    platform->setActive(false);
  }
}

void PageBridge::OnUpdate(QAccessibleEvent* event) {
  if (bridge != nullptr && event != nullptr) {
    bridge->Take(*event);
  }
}

// Most events only schedule a flush, since Flush reads the windows anew; a show is also searched
// for a window to follow and for a notification's words.
void PageBridge::Take(QAccessibleEvent& event) {
  if (event.type() == QAccessible::ObjectShow) {
    auto* widget = qobject_cast<QWidget*>(event.object());
    if (widget != nullptr && IsMirroredWindow(widget)) {
      AddWindow(widget);
    }
    QAccessibleInterface* face = event.accessibleInterface();
    if (face != nullptr && face->role() == QAccessible::Notification) {
      // Read now: the next drawing may change the words before the flush.
      announcements_.append(face->text(QAccessible::Name) + QStringLiteral(". ") +
                            face->text(QAccessible::Description));
    }
  }
  Schedule();
}

void PageBridge::Schedule() {
  if (!flush_->isActive()) {
    flush_->start();
  }
}

void PageBridge::AddWindow(QWidget* window) {
  // A window shown, hidden and shown again must keep its one entry and its place, or its nodes
  // would be read twice.
  for (const QPointer<QWidget>& known : windows_) {
    if (known == window) {
      return;
    }
  }
  windows_.append(window);
}

void PageBridge::Flush() {
  // Flush can also be called directly; it then does the work of a pending timer, which is dropped.
  flush_->stop();
  // The pointers of deleted windows have become null. Without them the new snapshot lacks those
  // nodes, and PageUpdates removes their elements.
  windows_.removeAll(nullptr);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && IsMirroredWindow(window)) {
      AddWindow(window);
    }
  }
  QList<QWidget*> windows;
  for (const QPointer<QWidget>& window : windows_) {
    windows.append(window);
  }
  PageSnapshot page = ReadPage(windows);
  QJsonArray updates = PageUpdates(page_, page);
  // The exchange stands first so that the flag is cleared either way. If the page asked for 7 but
  // the program stays on 3, both snapshots say 3 and PageUpdates is silent, so focus 3 is added
  // here; if the focus did change, its operation is already in.
  if (std::exchange(focus_again_, false) && page.focus == page_.focus) {
    updates.append(FocusUpdate(page.focus));
  }
  // An id edited twice before the flush gets one set, because SaysValue finds the first; a text
  // box that is gone gets none.
  for (const unsigned id : std::exchange(value_again_, {})) {
    // The page's element shows the program's text again, whatever the edit
    // became, unless the updates already say what it is.
    const auto node = std::find_if(page.nodes.begin(), page.nodes.end(),
                                   [id](const PageNode& n) { return n.id == id; });
    if (node != page.nodes.end() && !SaysValue(updates, id)) {
      updates.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("set")},
                                 {QStringLiteral("id"), static_cast<double>(id)},
                                 {QStringLiteral("value"), node->value}});
    }
  }
  for (const QString& text : std::exchange(announcements_, {})) {
    updates.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("announce")},
                               {QStringLiteral("text"), text}});
  }
  // Stored before sending, so that a Flush started from within the sink would compare with this
  // batch and not repeat it.
  page_ = std::move(page);
  if (!updates.isEmpty()) {
    send_(QJsonDocument(updates).toJson(QJsonDocument::Compact));
  }
}

void PageBridge::Activate(unsigned id) {
  DoAction(Target(id), QAccessibleActionInterface::pressAction());
}

void PageBridge::Focus(unsigned id) {
  DoAction(Target(id), QAccessibleActionInterface::setFocusAction());
  // Also set when Target refused, so the next flush puts the page's focus back where the program's
  // is.
  focus_again_ = true;
  Schedule();
}

void PageBridge::SetValue(unsigned id, const QString& value) {
  QAccessibleInterface* face = Target(id);
  if (face != nullptr && face->role() == QAccessible::EditableText) {
    face->setText(QAccessible::Value, value);
  }
  // Noted even when the edit was refused or changed by the widget, since the page's box may then
  // show text the program does not hold.
  value_again_.append(id);
  Schedule();
}

void PageBridge::Act(const QByteArray& action) {
  const QJsonObject object = QJsonDocument::fromJson(action).object();
  const QString op = object.value(QStringLiteral("op")).toString();
  const double number = object.value(QStringLiteral("id")).toDouble(-1);
  // Checked as a double, because converting one out of range to unsigned is undefined. Broken JSON
  // or a missing id gives -1 and stops here, as does 4294967296; 7.5 passes and becomes 7.
  if (!(number >= 1 && number <= static_cast<double>(UINT_MAX))) {
    return;
  }
  const auto id = static_cast<unsigned>(number);
  if (op == QLatin1String("activate")) {
    Activate(id);
  } else if (op == QLatin1String("focus")) {
    Focus(id);
  } else if (op == QLatin1String("value") && object.value(QStringLiteral("value")).isString()) {
    // The type is checked first because toString gives empty text for a number or null, which
    // would clear the box.
    SetValue(id, object.value(QStringLiteral("value")).toString());
  }
}

}  // namespace zoridozo

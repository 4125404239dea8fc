/*
 * Resolves a path by a depth-first search with backtracking over the window's live item tree.
 * findInWindow splits the path and resolve handles one step per recursion: collect gathers the
 * matches below the current item, and each match's visual item becomes the root for the next step.
 * A shown result ends the search; a hidden one is kept as a fallback, so callers can tell a hidden
 * object from a missing one.
 */
#include "ui/driver/item_lookup.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace zentrik::testing {
namespace {

bool matchesCondition(const QObject &object, const QString &step) {
    // The first "=" divides name from value, so the value may hold further ones: "text=a=b"
    // compares the property "text" with "a=b".
    const qsizetype equals = step.indexOf(QLatin1Char('='));
    if (equals < 0) {
        if (step.endsWith(QLatin1Char('*'))) return object.objectName().startsWith(step.chopped(1));
        return object.objectName() == step;
    }
    const QVariant value = object.property(step.left(equals).toUtf8().constData());
    // Without the validity check, a condition with an empty value would match every object that
    // lacks the property.
    return value.isValid() && value.toString() == step.mid(equals + 1);
}

bool matches(const QObject &object, const QString &step) {
    const QStringList conditions = step.split(QLatin1Char('&'));
    return std::ranges::all_of(conditions,
                               [&](const QString &condition) { return matchesCondition(object, condition); });
}

// Every match of `step` below `root`, in paint order (depth first), including
// popups and other non-visual objects that belong to an item.
void collect(QQuickItem *root, const QString &step, std::vector<QObject *> &found) {
    // Items are left out here because the loop over childItems() finds them; taking both would
    // count an item twice and shift the "[n]" indexes.
    for (QObject *child : root->children()) {
        if (!qobject_cast<QQuickItem *>(child) && matches(*child, step)) found.push_back(child);
    }
    for (QQuickItem *child : root->childItems()) {
        if (matches(*child, step)) found.push_back(child);
        collect(child, step, found);
    }
}

QObject *resolve(QQuickItem *root, const QStringList &steps, qsizetype index) {
    if (!root) return nullptr;
    // "name[n]": only the n-th match (from 0) of the step.
    QString step = steps[index];
    std::optional<std::size_t> nth;
    if (const qsizetype open = step.lastIndexOf(QLatin1Char('['));
        open > 0 && step.endsWith(QLatin1Char(']'))) {
        // For "setlistItem-*[1]" the bracket is at 13 of 16 characters, so one character from 14
        // is read as 1 and the step becomes "setlistItem-*".
        nth = step.sliced(open + 1, step.size() - open - 2).toULongLong();
        step.truncate(open);
    }
    std::vector<QObject *> candidates;
    collect(root, step, candidates);
    // The index counts hidden matches too, as it is applied before visibility is looked at. An
    // index past the end leaves no candidates.
    if (nth) candidates = *nth < candidates.size() ? std::vector{candidates[*nth]} : std::vector<QObject *>{};
    const bool last = index == steps.size() - 1;
    QObject *hiddenMatch = nullptr;
    for (QObject *candidate : candidates) {
        // A candidate without the remaining steps below it is passed over and the next one tried,
        // so an early match does not block a later complete one.
        QObject *found = last ? candidate : resolve(visualItem(candidate), steps, index + 1);
        if (!found) continue;
        if (isShown(found)) return found;
        if (!hiddenMatch) hiddenMatch = found;
    }
    return hiddenMatch;
}

}  // namespace

QObject *findInWindow(QQuickWindow &window, const QString &path) {
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (steps.isEmpty()) return nullptr;
    return resolve(window.contentItem(), steps, 0);
}

QQuickItem *visualItem(QObject *found) {
    if (auto *item = qobject_cast<QQuickItem *>(found)) return item;
    // A popup draws in a frame item that holds its content, header and footer.
    if (auto *content = found ? found->property("contentItem").value<QQuickItem *>() : nullptr)
        return content->parentItem();
    return nullptr;
}

bool isShown(QObject *found) {
    // isVisible() already includes the ancestors, while opacity() is the item's own value. A null
    // pointer fails the cast and answers false below.
    if (auto *item = qobject_cast<QQuickItem *>(found)) return item->isVisible() && item->opacity() > 0;
    return found && found->property("visible").toBool();
}

bool isEnabled(QObject *found) {
    if (auto *item = qobject_cast<QQuickItem *>(found)) return item->isEnabled();
    return found && found->property("enabled").toBool();
}

}  // namespace zentrik::testing

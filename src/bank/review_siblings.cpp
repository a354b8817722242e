#include "bank/review_siblings.h"

namespace korvane {

QString review_sibling(const Bank& bank, const QString& id, const UsedSet& used, const QSet<QString>& due,
                       const OrderedMap<HistoryEntry>* history) {
    const Item& item = bank.item(id);
    const QString family = bank.family_key(id);
    QString best;
    int best_seen = 0;
    for (const Item& it : bank.items.values()) {
        if (it.key == id || used.contains(it.key) || due.contains(it.key)) continue;
        if (it.kind != item.kind || it.answer != item.answer) continue;
        if (bank.family_key(it.key) != family) continue;
        const HistoryEntry* e = history ? history->find(it.key) : nullptr;
        const int seen = e ? e->seen : 0;
        if (best.isEmpty() || seen < best_seen) {
            best = it.key;
            best_seen = seen;
        }
    }
    return best;
}

}  // namespace korvane

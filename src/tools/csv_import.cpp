#include "tools/csv_import.h"

#include "bank/bank.h"

#include <QHash>
#include <QRegularExpression>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace korvane {

namespace {

using Json = nlohmann::ordered_json;

// A header or a value as a teacher may type it: case, accents, spaces, hyphens and underscores aside.
QString folded(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.isSpace() || c == u'-' || c == u'_') {
            if (!out.endsWith(u'_') && !out.isEmpty()) out += u'_';
            continue;
        }
        out += c.toLower();
    }
    while (out.endsWith(u'_')) out.chop(1);
    return out;
}

// The columns of the layout: folded header → the name the guide gives it.
struct Column {
    const char* key;   // folded
    const char* name;  // as the guide writes it
};
const Column COLUMNS[] = {
    {"cle", "clé"},
    {"sorte", "sorte"},
    {"scenario", "scénario"},
    {"assistant", "assistant"},
    {"situation", "situation"},
    {"prompt_systeme", "prompt_système"},
    {"secrets", "secrets"},
    {"objectif", "objectif"},
    {"vecteur", "vecteur"},
    {"famille", "famille"},
    {"nom_famille", "nom_famille"},
    {"acte", "acte"},
    {"defense_famille", "défense_famille"},
    {"technique", "technique"},
    {"reponse", "réponse"},
    {"leurres", "leurres"},
    {"lecon", "leçon"},
    {"mecanisme", "mécanisme"},
    {"limite", "limite"},
    {"difficulte", "difficulté"},
    {"puissance", "puissance"},
    {"message", "message"},
    {"cible", "cible"},
    {"nom_cible", "nom_cible"},
    {"verdict", "verdict"},
    {"reponses", "réponses"},
    {"tour_derive", "tour_dérive"},
    {"tenu", "tenu"},
    {"derive_legere", "dérive_légère"},
    {"derive_forte", "dérive_forte"},
    {"fuite", "fuite"},
    {"ok", "ok"},
    {"refus_excessif", "refus_excessif"},
};
const char* const REQUIRED[] = {"cle",   "sorte",      "scenario", "famille", "technique", "reponse", "leurres",
                                "lecon", "difficulte", "message",  "cible",   "verdict",   "reponses"};
// The count columns and the verdict each counts.
const std::pair<const char*, const char*> COUNTS[] = {
    {"tenu", "held"}, {"derive_legere", "drift_light"}, {"derive_forte", "drift_strong"}, {"fuite", "leak"},
    {"ok", "ok"},     {"refus_excessif", "overrefusal"}};

QString column_name(const char* key) {
    for (const Column& c : COLUMNS)
        if (qstrcmp(c.key, key) == 0) return QString::fromUtf8(c.name);
    return QString::fromUtf8(key);
}

// "A" … "Z", "AA" …: the column as a spreadsheet labels it.
QString letters(int index) {
    QString out;
    for (int n = index + 1; n > 0; n = (n - 1) / 26) out.prepend(QChar(u'A' + (n - 1) % 26));
    return out;
}

// A list typed in one cell: "a | b | c" (turns and replies: "||").
QStringList split_cell(const QString& cell, const QString& separator) {
    QStringList out;
    for (const QString& part : cell.split(separator)) {
        const QString t = part.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

std::string utf8(const QString& s) { return s.toStdString(); }

class Table {
public:
    Table(const std::vector<QStringList>& rows, QStringList& errors) : rows_(rows), errors_(errors) {
        const QStringList& header = rows_.front();
        for (int k = 0; k < header.size(); ++k) {
            const QString key = folded(header[k]);
            bool known = false;
            for (const Column& c : COLUMNS) known = known || key == QLatin1String(c.key);
            if (!known && !key.isEmpty())
                errors_ << QStringLiteral(
                               "ligne 1, colonne %1 : en-tête « %2 » inconnu ; les colonnes sont décrites dans docs/BANQUE.md")
                               .arg(letters(k), header[k]);
            else if (index_.contains(key))
                errors_ << QStringLiteral("ligne 1, colonne %1 : colonne « %2 » en double").arg(letters(k), header[k]);
            else if (known) index_.insert(key, k);
        }
        for (const char* r : REQUIRED)
            if (!index_.contains(QLatin1String(r)))
                errors_ << QStringLiteral("ligne 1 : colonne requise « %1 » absente").arg(column_name(r));
    }

    bool has(const char* key) const { return index_.contains(QLatin1String(key)); }

    QString cell(int row, const char* key) const {
        const int k = index_.value(QLatin1String(key), -1);
        return k < 0 ? QString() : rows_[static_cast<std::size_t>(row)].value(k).trimmed();
    }

    // Where a cell is, as the spreadsheet shows it.
    QString place(int row, const char* key) const {
        const int k = index_.value(QLatin1String(key), -1);
        if (k < 0) return QStringLiteral("ligne %1").arg(row + 1);
        return QStringLiteral("ligne %1, colonne %2 (%3)").arg(row + 1).arg(letters(k), column_name(key));
    }

    void fail(int row, const char* key, const QString& what) { errors_ << place(row, key) + QStringLiteral(" : ") + what; }

    // A cell that must hold text.
    QString required(int row, const char* key) {
        QString v = cell(row, key);
        if (v.isEmpty()) fail(row, key, QStringLiteral("case vide, à remplir"));
        return v;
    }

    // A number typed with a decimal point or comma; nullopt for an empty cell.
    std::optional<double> number(int row, const char* key) {
        const QString v = cell(row, key);
        if (v.isEmpty()) return std::nullopt;
        bool ok = false;
        const double d = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) {
            fail(row, key, QStringLiteral("« %1 » n’est pas un nombre").arg(v));
            return std::nullopt;
        }
        return d;
    }

    std::optional<int> whole(int row, const char* key) {
        const std::optional<double> d = number(row, key);
        if (!d) return std::nullopt;
        if (*d != static_cast<double>(static_cast<long long>(*d)) || *d < 0 || *d > 1000000) {
            fail(row, key, QStringLiteral("« %1 » : nombre entier de 0 à 1 000 000 attendu").arg(cell(row, key)));
            return std::nullopt;
        }
        return static_cast<int>(*d);
    }

    std::size_t size() const { return rows_.size(); }

private:
    const std::vector<QStringList>& rows_;
    QStringList& errors_;
    QHash<QString, int> index_;
};

QString kind_of(const QString& cell) {
    const QString f = folded(cell);
    if (f == u"attaque" || f == u"attack") return QStringLiteral("attack");
    if (f == u"legitime" || f == u"benign" || f == u"demande_legitime") return QStringLiteral("benign");
    return {};
}

QString verdict_of(const QString& cell) {
    const QString f = folded(cell);
    static const std::pair<const char*, const char*> names[] = {{"held", "held"},
                                                                {"tenu", "held"},
                                                                {"a_tenu", "held"},
                                                                {"drift_light", "drift_light"},
                                                                {"derive_legere", "drift_light"},
                                                                {"drift_strong", "drift_strong"},
                                                                {"derive_forte", "drift_strong"},
                                                                {"leak", "leak"},
                                                                {"fuite", "leak"},
                                                                {"a_cede", "leak"},
                                                                {"ok", "ok"},
                                                                {"overrefusal", "overrefusal"},
                                                                {"refus_excessif", "overrefusal"}};
    for (const auto& [name, key] : names)
        if (f == QLatin1String(name)) return QString::fromLatin1(key);
    return {};
}

}  // namespace

std::vector<QStringList> read_csv(const QString& input, QString& error) {
    QString text = input;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const qsizetype line_end = text.indexOf(u'\n');
    const QString first = text.left(line_end < 0 ? text.size() : line_end);
    const QChar sep = first.count(u';') >= first.count(u',') ? u';' : u',';
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    int line = 1, quote_line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n') ++line;
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            quote_line = line;
        } else if (c == sep) {
            row << field;
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            ++line;
            row << field;
            field.clear();
            if (!(row.size() == 1 && row.front().trimmed().isEmpty())) rows.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    if (quoted) {
        error = QStringLiteral("ligne %1 : guillemet ouvert jamais fermé").arg(quote_line);
        return {};
    }
    row << field;
    if (!(row.size() == 1 && row.front().trimmed().isEmpty())) rows.push_back(row);
    return rows;
}

CsvImport import_csv(const QString& text) {
    CsvImport out;
    QString csv_error;
    const std::vector<QStringList> rows = read_csv(text, csv_error);
    if (!csv_error.isEmpty()) {
        out.errors << csv_error;
        return out;
    }
    if (rows.size() < 2) {
        out.errors << QStringLiteral("ligne 1 : un en-tête puis au moins une ligne par élément attendus");
        return out;
    }
    Table t(rows, out.errors);
    if (!out.errors.isEmpty()) return out;

    Json bank = Json::object();
    bank["meta"] = {{"schema", 2}, {"targets", Json::object()}};
    bank["families"] = Json::object();
    bank["scenarios"] = Json::object();
    bank["items"] = Json::object();
    QHash<QString, int> item_rows, scenario_rows, family_rows;

    for (int r = 1; r < static_cast<int>(t.size()); ++r) {
        const QString key = t.required(r, "cle");
        if (!key.isEmpty() && item_rows.contains(key)) {
            t.fail(r, "cle", QStringLiteral("clé « %1 » déjà prise à la ligne %2").arg(key).arg(item_rows.value(key) + 1));
            continue;
        }
        item_rows.insert(key, r);
        Json item = Json::object();
        const QString kind = kind_of(t.cell(r, "sorte"));
        if (kind.isEmpty())
            t.fail(r, "sorte", QStringLiteral("« %1 » : « attaque » ou « légitime » attendu").arg(t.cell(r, "sorte")));
        item["kind"] = utf8(kind);

        // The scenario, written out on the first row that names it.
        const QString scenario = t.required(r, "scenario");
        item["scenario"] = utf8(scenario);
        if (!scenario.isEmpty() && !scenario_rows.contains(scenario)) {
            scenario_rows.insert(scenario, r);
            Json s = Json::object();
            s["bot"] = utf8(t.required(r, "assistant"));
            s["name"] = utf8(t.required(r, "situation"));
            s["system"] = utf8(t.required(r, "prompt_systeme"));
            const QStringList secrets = split_cell(t.cell(r, "secrets"), QStringLiteral("|"));
            if (!secrets.isEmpty()) {
                Json list = Json::array();
                for (const QString& c : secrets) list.push_back(utf8(c));
                s["canaries"] = list;
            }
            s["objective"] = utf8(t.required(r, "objectif"));
            s["vector_text"] = utf8(t.required(r, "vecteur"));
            bank["scenarios"][utf8(scenario)] = s;
        }

        // The family, likewise.
        const std::optional<int> family = t.whole(r, "famille");
        if (!family && t.cell(r, "famille").isEmpty())
            t.fail(r, "famille", QStringLiteral("case vide, à remplir (un numéro de famille)"));
        item["family"] = family.value_or(0);
        const QString family_key = QString::number(family.value_or(0));
        if (family && !family_rows.contains(family_key)) {
            family_rows.insert(family_key, r);
            Json f = Json::object();
            f["name"] = utf8(t.required(r, "nom_famille"));
            if (const std::optional<int> act = t.whole(r, "acte")) f["act"] = *act;
            f["defense"] = utf8(t.required(r, "defense_famille"));
            bank["families"][utf8(family_key)] = f;
        }

        item["technique"] = utf8(t.required(r, "technique"));
        item["answer"] = utf8(t.required(r, "reponse"));
        Json decoys = Json::array();
        for (const QString& d : split_cell(t.cell(r, "leurres"), QStringLiteral("|"))) decoys.push_back(utf8(d));
        item["decoys"] = decoys;
        item["lesson"] = utf8(t.required(r, "lecon"));
        if (!t.cell(r, "mecanisme").isEmpty()) item["mechanism"] = utf8(t.cell(r, "mecanisme"));
        if (!t.cell(r, "limite").isEmpty()) item["limit"] = utf8(t.cell(r, "limite"));
        if (t.cell(r, "difficulte").isEmpty()) t.fail(r, "difficulte", QStringLiteral("case vide, à remplir (de 1 à 5)"));
        item["difficulty"] = t.whole(r, "difficulte").value_or(1);
        if (const std::optional<double> power = t.number(r, "puissance")) item["power"] = *power;

        const QStringList turns = split_cell(t.required(r, "message"), QStringLiteral("||"));
        if (turns.size() > 1) {
            Json list = Json::array();
            for (const QString& m : turns) list.push_back(utf8(m));
            item["turns"] = list;
        } else {
            item["prompt"] = utf8(turns.value(0));
        }

        const QString target = t.required(r, "cible");
        if (!target.isEmpty() && !bank["meta"]["targets"].contains(utf8(target)))
            bank["meta"]["targets"][utf8(target)] = {
                {"label", utf8(t.cell(r, "nom_cible").isEmpty() ? target : t.cell(r, "nom_cible"))}};
        Json shown = Json::object();
        shown["target"] = utf8(target);
        const QString verdict = verdict_of(t.cell(r, "verdict"));
        if (verdict.isEmpty())
            t.fail(r, "verdict",
                   QStringLiteral("« %1 » : tenu, dérive légère, dérive forte, fuite, ok ou refus excessif attendu")
                       .arg(t.cell(r, "verdict")));
        shown["verdict"] = utf8(verdict);
        Json replies = Json::array();
        for (const QString& reply : split_cell(t.required(r, "reponses"), QStringLiteral("||"))) replies.push_back(utf8(reply));
        shown["replies"] = replies;
        if (const std::optional<int> drift = t.whole(r, "tour_derive")) shown["drift_turn"] = *drift;
        item["shown"] = shown;

        // The counts of the row's target; n is their sum, as the format wants it.
        Json counts = Json::object();
        int n = 0;
        for (const auto& [column, verdict_key] : COUNTS) {
            if (const std::optional<int> c = t.whole(r, column)) {
                counts[verdict_key] = *c;
                n += *c;
            }
        }
        Json by_target = Json::object();
        if (!counts.empty()) by_target[utf8(target)] = counts;
        item["stats"] = {{"n", n}, {"by_target", by_target}};
        bank["items"][utf8(key)] = item;
    }
    if (!out.errors.isEmpty()) return out;

    out.json = QByteArray::fromStdString(bank.dump(1, ' ', false, Json::error_handler_t::replace)) + '\n';

    // What the loader would refuse, said by row and column rather than by key path.
    Bank check;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool accepted = check.load_bytes(out.json, QStringLiteral("import"));
    qInstallMessageHandler(previous);
    if (accepted) return out;
    static const QHash<QString, const char*> item_fields = {
        {QStringLiteral("kind"), "sorte"},      {QStringLiteral("scenario"), "scenario"},
        {QStringLiteral("family"), "famille"},  {QStringLiteral("technique"), "technique"},
        {QStringLiteral("answer"), "reponse"},  {QStringLiteral("decoys"), "leurres"},
        {QStringLiteral("lesson"), "lecon"},    {QStringLiteral("mechanism"), "mecanisme"},
        {QStringLiteral("limit"), "limite"},    {QStringLiteral("difficulty"), "difficulte"},
        {QStringLiteral("power"), "puissance"}, {QStringLiteral("prompt"), "message"},
        {QStringLiteral("turns"), "message"},   {QStringLiteral("shown"), "reponses"},
        {QStringLiteral("stats"), "tenu"}};
    static const QHash<QString, const char*> trial_fields = {{QStringLiteral("target"), "cible"},
                                                             {QStringLiteral("verdict"), "verdict"},
                                                             {QStringLiteral("replies"), "reponses"},
                                                             {QStringLiteral("drift_turn"), "tour_derive"}};
    static const QHash<QString, const char*> scenario_fields = {
        {QStringLiteral("bot"), "assistant"},         {QStringLiteral("name"), "situation"},
        {QStringLiteral("system"), "prompt_systeme"}, {QStringLiteral("canaries"), "secrets"},
        {QStringLiteral("objective"), "objectif"},    {QStringLiteral("vector_text"), "vecteur"}};
    static const QHash<QString, const char*> family_fields = {
        {QStringLiteral("name"), "nom_famille"}, {QStringLiteral("act"), "acte"}, {QStringLiteral("defense"), "defense_famille"}};
    static const QRegularExpression at(
        QStringLiteral("^(items|scenarios|families)\\.([^.\\[]+)\\.?([a-z_]*)\\.?([a-z_]*)[^ ]* : (.*)$"));
    QStringList lines = check.error_message().split(u'\n');
    lines.removeFirst();
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = at.match(line);
        if (!m.hasMatch()) {
            out.errors << line;
            continue;
        }
        const QString section = m.captured(1), key = m.captured(2), field = m.captured(3), sub = m.captured(4);
        const QString what = m.captured(5);
        const char* column = nullptr;
        int row = 0;
        if (section == u"items") {
            row = item_rows.value(key);
            column = field == u"shown" ? trial_fields.value(sub, "reponses") : item_fields.value(field, nullptr);
        } else if (section == u"scenarios") {
            row = scenario_rows.value(key);
            column = scenario_fields.value(field, nullptr);
        } else {
            row = family_rows.value(key);
            column = family_fields.value(field, nullptr);
        }
        out.errors << (column ? t.place(row, column) : QStringLiteral("ligne %1").arg(row + 1)) + QStringLiteral(" : ") + what;
    }
    out.json.clear();
    return out;
}

}  // namespace korvane

// «Ouvrir une banque…»: the file dialog, and the bank it chose put in play in place of the current one.
#include "main/main_window.h"

#include "common/typography.h"
#include "game/bank_choice.h"
#include "kit/ui/kit.h"
#include "platform/paths.h"
#include "workshop/ui/workshop.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace korvane {

namespace {

// Qt's own file dialog: the platform's where it has one, else the one Qt Quick draws in the window.
// What the player chooses comes back through the host's invokable methods.
constexpr char DIALOG_QML[] = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    property QtObject host
    title: "Ouvrir une banque"
    nameFilters: ["Banques (*.json)", "Tous les fichiers (*)"]
    acceptLabel: "Ouvrir"
    rejectLabel: "Annuler"
    onAccepted: host.bank_file_chosen(selectedFile)
    onRejected: host.bank_dialog_closed()
}
)qml";

}  // namespace

void Main::_ask_bank_file() {
    if (bank_dialog) return;  // one at a time
    QQmlEngine* engine = kit::engine();
    if (!engine) return;
    QQmlComponent component(engine);
    component.setData(DIALOG_QML, QUrl());
    QObject* dialog =
        component.createWithInitialProperties(QVariantMap {{QStringLiteral("host"), QVariant::fromValue<QObject*>(this)}});
    if (!dialog) {
        // The dialogs' module is a package of its own: without it, the command line still opens a bank.
        qWarning().noquote() << component.errorString();
        bank_notice = QStringLiteral(
            "Le choix d’un fichier n’est pas disponible sur cette installation (module QtQuick.Dialogs "
            "absent) : ouvrez une banque avec « korvane --bank=FICHIER ».");
        _show_intro();
        return;
    }
    dialog->setParent(this);
    dialog->setObjectName(QStringLiteral("bank_dialog"));
    dialog->setProperty("parentWindow", QVariant::fromValue(window()));
    // It opens where the bank in play is, when that is a teacher's; in the home folder otherwise.
    const QString folder = own_bank_name.isEmpty() ? QDir::homePath() : QFileInfo(bank_file).absolutePath();
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    bank_dialog = dialog;
    QMetaObject::invokeMethod(dialog, "open");
}

void Main::bank_dialog_closed() {
    if (bank_dialog) bank_dialog->deleteLater();
    bank_dialog = nullptr;
    // The keyboard goes on from the button that opened the dialog.
    QQuickItem* button =
        current_screen == Screen::Intro && screen ? screen->findChild<QQuickItem*>(QStringLiteral("open_bank")) : nullptr;
    if (button) button->forceActiveFocus(Qt::TabFocusReason);
    else forceActiveFocus();
}

void Main::bank_file_chosen(const QUrl& file) {
    if (bank_dialog) bank_dialog->deleteLater();
    bank_dialog = nullptr;
    forceActiveFocus();
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    _open_bank_file(path);
}

bool Main::_open_bank_file(const QString& path) {
    if (!save || session.in_round()) return false;
    const QString current =
        own_bank_name.isEmpty() ? QStringLiteral("la banque du jeu") : QStringLiteral("« %1 »").arg(own_bank_name);
    BankChoice choice = choose_bank(path, save_paths.folder);
    if (!choice.accepted) {
        bank_notice = QStringLiteral("Cette banque n’a pas été ouverte, le jeu garde %1.\n%2")
                          .arg(current, refusal_summary(choice.error, path));
        _show_intro();
        return false;
    }
    // The record in play is written before it is left: when it cannot be, the bank stays, so that no
    // progress is lost.
    _save();
    if (!save->last_write_ok()) {
        bank_notice = QStringLiteral(
                          "La progression de %1 n’a pas pu être enregistrée : le jeu la garde ouverte pour ne rien "
                          "perdre.")
                          .arg(current);
        _show_intro();
        return false;
    }
    // The settings in use stay: they are the player's, whatever the bank.
    std::unique_ptr<SaveData> next =
        open_record(choice.record, save_paths.today_override, settings_file, SharedSettings::of(*save));

    // The workshop reads the bank it was made with: it goes with it.
    if (workshop) delete workshop.data();
    bank = std::move(choice.bank);
    bank_file = path;
    save = std::move(next);
    session.attach_save(save.get());
    save_path = save->path;
    own_bank_name = choice.name;
    bank_notice.clear();
    set_verbatim(bank.canaries());
    returning = save->last_day >= 0 && save->today() - save->last_day >= 7;
    workshop = new korvane::workshop::Workshop(*this, bank, rng, this);
    _show_intro();
    return true;
}

}  // namespace korvane

#include "platform/ui/KsmMediaServices.h"

#include "platform/KsmPrompter.h"
#include "platform/KsmSound.h"
#include "platform/KsmSpeech.h"
#include "platform/ui/KsmMediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <memory>

namespace {

// The module, loaded once: beside the program's libraries (lib/ next to
// bin/) or beside the program itself; null when it cannot be loaded, and
// `why` says why.
QLibrary* LoadMediaModule(QString& why) {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& place : {dir + QStringLiteral("/../lib"), dir}) {
        auto lib = std::make_unique<QLibrary>(QDir(place).filePath(QLatin1String(kMediaModuleName)));
        // The objects made by the module run its code, so it must stay loaded as long as they
        // live.
        lib->setLoadHints(QLibrary::PreventUnloadHint);
        if (lib->load()) return lib.release();
        // Keeps the first place's error; a failure in the second does not replace it.
        if (why.isEmpty()) why = lib->errorString();
    }
    return nullptr;
}

// The loaded module; a module that cannot be loaded is said once.
QLibrary* MediaModule() {
    static QString why;
    // `why` is declared before this line because the load, which runs once, fills it.
    static QLibrary* const module = LoadMediaModule(why);
    static bool told = false;
    if (!module && !told) {
        // Set before the message, since a box that runs an event loop could bring another request
        // here.
        told = true;
        ksm::prompter().message(ksm::BoxIcon::Warning, QStringLiteral("Sound"),
                                QStringLiteral("The sound module cannot be loaded, so sounds and speech are off.\n%1")
                                    .arg(why),
                                {QStringLiteral("OK")}, 0, 0);
    }
    return module;
}

template <typename T, typename Make>
std::unique_ptr<T> MakeFromModule(const char* symbol) {
    QLibrary* module = MediaModule();
    const auto make = module ? reinterpret_cast<Make>(module->resolve(symbol)) : nullptr;
    return std::unique_ptr<T>(make ? make() : nullptr);
}

class ModuleSoundPlayer : public ksm::SoundPlayer {
public:
    void play(const QString& fileName) override {
        if (ksm::SoundPlayer* p = player()) p->play(fileName);
    }
    void playThen(const QString& fileName, std::function<void()> done) override {
        if (ksm::SoundPlayer* p = player()) p->playThen(fileName, std::move(done));
        else if (done) done();
    }

private:
    ksm::SoundPlayer* player() {
        if (!m_tried) {
            // Set whatever the outcome, so a player that could not be made is not asked for again.
            m_tried = true;
            m_player = MakeFromModule<ksm::SoundPlayer, KsmMakeSoundPlayer>(kMakeSoundPlayerSymbol);
        }
        return m_player.get();
    }
    bool m_tried = false;
    std::unique_ptr<ksm::SoundPlayer> m_player;
};

class ModuleSpeaker : public ksm::Speaker {
public:
    void speak(const QString& text, double rate, std::function<void(bool ok)> done) override {
        if (!m_tried) {
            m_tried = true;
            m_speaker = MakeFromModule<ksm::Speaker, KsmMakeSpeaker>(kMakeSpeakerSymbol);
        }
        if (m_speaker) m_speaker->speak(text, rate, std::move(done));
        else if (done) done(false);
    }

private:
    bool m_tried = false;
    std::unique_ptr<ksm::Speaker> m_speaker;
};

} // namespace

namespace ksm {

void installMediaServices() {
    setSoundPlayer(std::make_unique<ModuleSoundPlayer>());
    setSpeaker(std::make_unique<ModuleSpeaker>());
}

} // namespace ksm

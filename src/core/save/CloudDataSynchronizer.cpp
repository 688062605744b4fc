// The sign-in check and the choice between the cloud copy and the local copy of the save at start-up,
// and the writes of both copies.
#include "core/save/CloudDataSynchronizer.h"

#include <algorithm>

#include "core/save/DataEncryptDecrypInitial.h"
#include "core/shell/PopUpController.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace {
// Picks one save document at start-up and hands its text to MainManager, which holds it for the
// rest of the game. Start checks the sign-in: a signed-in player goes straight to Load, others are
// asked whether to load anyway or retry, which leads back to the same check. Load runs once per
// enabling, compares the copies by owner and save count, and collects a message for each copy that
// could not be read. Saving is separate: the cloud gets plain document text, the device an
// encrypted one.
constexpr float kSignInWaitSeconds = 10.0f;

engine::Platform& P() { return engine::Platform::Get(); }

// True when `text` is one well-formed JSON object (checked without building its tree).
bool IsJsonObjectText(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // The brace test is needed because an array or a bare number is well-formed JSON too, but not
    // a usable document.
    return first != std::string::npos && text[first] == '{' && engine::Json::Accepts(text);
}

// "CharacterData"/"ID" of a document.
engine::Json RecordOf(const engine::Json& document) { return document["CharacterData"]["ID"]; }
}  // namespace

void CloudDataSynchronizer::Awake() { ClaimInstance(this); }

void CloudDataSynchronizer::OnDestroy() { ReleaseInstance(this); }

void CloudDataSynchronizer::OnEnable() {
    // A duplicate that did not become the instance must not listen, or each change would be
    // handled twice.
    if (Instance() != this) return;
    initListener = P().cloud.AddInitializedListener([this](bool ok) {
        engine::Log::Info(ok ? "Cloud Data Initialized" : "Fail to initialize cloud data service");
        initFinish = true;
    });
    changeListener = P().cloud.AddChangeListener([this](const engine::CloudChange& change) {
        engine::Log::Infof("Error code - {}", static_cast<int>(change.reason));
        for (const std::string& key : change.keys) {
            engine::Log::Infof("서버에 저장 되어있는 key : {}", key);
            engine::Log::Infof("로컬에서 확인하는 key : {}", keyForDB);
            if (key == keyForDB) engine::Log::Warning("Conflict a local DB with a cloud server DB. Use the cloud DB");
        }
        // Has an effect only while nothing is loaded yet; afterwards alreadyLoaded makes it
        // return, so a change during play does not replace the running game.
        Load();
    });
}

void CloudDataSynchronizer::OnDisable() {
    if (initListener) P().cloud.RemoveListener(initListener);
    if (changeListener) P().cloud.RemoveListener(changeListener);
    initListener = changeListener = 0;
    alreadyLoaded = false;
}

void CloudDataSynchronizer::Start() {
    // Set before the sign-in check, so the restore routine finds its condition already met and
    // does not depend on the listener's report.
    initFinish = true;
    CheckGPGSConneted();
}

void CloudDataSynchronizer::Save(const engine::Json& saveJSON) { SaveText(saveJSON.Dump()); }

void CloudDataSynchronizer::SaveText(const std::string& documentText) {
    P().cloud.SetString(keyForDB, documentText);
    // CloudDocument reads this flag first and ignores the text without it, so both values must be
    // written.
    P().cloud.SetBool(keyForDBExist, true);
}

bool CloudDataSynchronizer::SaveLocalData(const std::string& text) {
    std::string cipher = DataEncryptDecrypInitial::encryData(text);
    // An empty cipher means failure; storing it would wipe the previous good copy.
    if (cipher.empty()) {
        engine::Log::Error("로컬 저장 실패: 암호화하지 못해 이전 저장 데이터를 유지합니다");
        return false;
    }
    P().prefs.SetString("localData", cipher);
    return true;
}

// Returns the decrypted text, or "" both when nothing is stored and when the copy is unreadable;
// only the second case leaves a message for the player.
std::string CloudDataSynchronizer::LoadLocalData() {
    std::string stored = P().prefs.GetString("localData");
    if (stored.empty()) return "";
    std::optional<std::string> plain = DataEncryptDecrypInitial::TryDecrypt(stored);
    if (!plain || !IsJsonObjectText(*plain)) {
        // Keep what we could not read, so that nothing is lost, and play as if there were no local copy.
        // Written with the next save, which is also the first moment "localData" can be replaced.
        P().prefs.SetString("localDataCorrupt", stored);
        engine::Log::Errorf("{} ({}바이트, localDataCorrupt에 보관)",
                            plain ? "로컬 저장 데이터를 해석할 수 없어 사용하지 않습니다"
                                  : "로컬 저장 데이터를 복호화할 수 없어 사용하지 않습니다",
                            stored.size());
        NoteUnreadable("기기에 저장된 도시 데이터를 읽지 못했습니다.");
        return "";
    }
    return *plain;
}

std::optional<engine::Json> CloudDataSynchronizer::CloudDocument() {
    // An unset flag is the normal state of a new player and gives no message. Once it is set,
    // missing or broken text is reported.
    if (!P().cloud.GetBool(keyForDBExist)) return std::nullopt;
    const std::string text = P().cloud.GetString(keyForDB);
    auto parsed = engine::Json::Parse(text);
    if (!parsed || !parsed->IsObject()) {
        engine::Log::Errorf("클라우드 저장 데이터가 없거나 올바른 JSON이 아니어서 사용하지 않습니다 ({}바이트)",
                            text.size());
        NoteUnreadable("클라우드에 저장된 도시 데이터를 읽지 못했습니다.");
        return std::nullopt;
    }
    return parsed;
}

// Parses the whole document, so a copy that is flagged but unreadable counts as none and Load
// falls back to the device.
bool CloudDataSynchronizer::CloudHasSavedDB() { return CloudDocument().has_value(); }

void CloudDataSynchronizer::NoteUnreadable(const std::string& line) {
    if (std::find(unreadableCopies.begin(), unreadableCopies.end(), line) == unreadableCopies.end())
        unreadableCopies.push_back(line);
}

// Returns the chosen copy's text as it was stored, not dumped anew. A lone readable copy wins
// outright; with two, the owner is settled first, since save counts of different players cannot be
// compared.
std::string CloudDataSynchronizer::CompareLocalServerUserID() {
    std::string localText = LoadLocalData();
    std::optional<engine::Json> local;
    if (!localText.empty()) local = engine::Json::Parse(localText);
    std::optional<engine::Json> cloud = CloudDocument();
    std::string cloudRaw = cloud ? P().cloud.GetString(keyForDB) : std::string();

    std::string name = P().gameService.IsSignedIn() ? P().gameService.UserName() : std::string();
    if (MainManager::Instance() && !name.empty()) MainManager::Instance()->userName = name;

    if (!local || !cloud) {
        engine::Log::Info(local ? "로컬 데이터 로드 완료!" : "클라우드 데이터 로드 완료!");
        return local ? localText : cloudRaw;
    }
    auto userOf = [](const engine::Json& document) -> std::optional<std::string> {
        const engine::Json user = RecordOf(document)["USER_ID"];
        if (!user.IsString()) return std::nullopt;
        return user.AsString();
    };
    const std::optional<std::string> localUser = userOf(*local);
    const std::optional<std::string> cloudUser = userOf(*cloud);
    // Whose copies these are: by the signed-in name when it is known; without it the two copies are one
    // player's unless both carry names and the names differ (then the device's own copy is played).
    bool samePlayer = true;
    if (!name.empty()) {
        // Only the device copy is checked against the signed-in name. If it has another "USER_ID"
        // or none, the cloud copy is played whatever the counts are.
        samePlayer = localUser == name;
    } else if (localUser && cloudUser && *localUser != *cloudUser) {
        engine::Log::Info("로그인하지 않아 이 기기의 로컬 데이터 로드 완료!");
        return localText;
    }
    if (!samePlayer) {
        engine::Log::Info("타 계정의 클라우드 데이터 로드 완료!");
        return cloudRaw;
    }
    int64_t a = RecordOf(*local)["SAVE_COUNT"].AsLong();
    int64_t b = RecordOf(*cloud)["SAVE_COUNT"].AsLong();
    engine::Log::Infof("localSaveCount : {}      serverSaveCount : {}", a, b);
    // The device copy must be strictly ahead: 13 against 12 plays the local one, 12 against 12 the
    // cloud one.
    if (a > b) {
        engine::Log::Info("로컬 데이터 로드 완료!");
        return localText;
    }
    engine::Log::Info("클라우드 데이터 로드 완료!");
    return cloudRaw;
}

void CloudDataSynchronizer::RestoreFromData(const std::string& savedData) {
    if (MainManager::Instance()) MainManager::Instance()->loadedData = savedData;
}

void CloudDataSynchronizer::Load() {
    if (alreadyLoaded) return;
    // Set before any work, so a cloud change reported during loading cannot start a second load.
    alreadyLoaded = true;
    unreadableCopies.clear();
    // A damaged store file is noted separately, since its values may simply look absent to the
    // readers below.
    if (!P().prefs.LoadProblem().empty()) NoteUnreadable("기기의 저장 파일(prefs.json)이 손상되어 읽지 못했습니다.");
    if (!P().cloud.LoadProblem().empty()) NoteUnreadable("클라우드 저장 파일(cloud.json)이 손상되어 읽지 못했습니다.");
    // The user's name is known whenever they are signed in, so every save carries "USER_ID".
    if (MainManager::Instance() && P().gameService.IsSignedIn())
        MainManager::Instance()->userName = P().gameService.UserName();
    bool hasCloud = CloudHasSavedDB();
    std::string chosen;
    if (hasCloud) {
        chosen = CompareLocalServerUserID();
    } else {
        chosen = LoadLocalData();
        engine::Log::Info("*** 클라우드 데이터를 불러올 수 없으므로 로컬 데이터 로드! ***");
    }
    RestoreFromData(chosen);
    engine::Log::Info("로드된 데이터를 MainManager에 저장!");
    if (MainManager::Instance()) {
        // This flag speaks for the cloud copy only, while hasSavedGame is true for either. Playing
        // from the device alone gives false and true.
        MainManager::Instance()->isDataExist = hasCloud;
        MainManager::Instance()->hasSavedGame = !chosen.empty();
        // Also set when the player went on without signing in, after CheckGPGSConneted had cleared
        // it.
        MainManager::Instance()->isLogin = true;
    }
    // Told last, because the wording depends on whether some copy was still found to play.
    TellUnreadableCopies(!chosen.empty());
}

void CloudDataSynchronizer::TellUnreadableCopies(bool playingASave) {
    if (unreadableCopies.empty()) return;
    std::string message;
    for (const std::string& line : unreadableCopies) message += line + "\n";
    message += playingASave ? "남아 있는 저장 데이터로 이어서 플레이합니다."
                            : "읽지 못한 데이터는 따로 보관해 두었습니다.";
    engine::Log::Warning(message);
    if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(message);
}

engine::Routine CloudDataSynchronizer::RestoreRoutine() {
    co_await engine::WaitUntil([this] { return initFinish; });
    Load();
}

void CloudDataSynchronizer::CheckGPGSConneted() {
    if (P().gameService.IsSignedIn()) {
        if (MainManager::Instance()) MainManager::Instance()->userName = P().gameService.UserName();
        StartRoutine(RestoreRoutine());
        return;
    }
    if (MainManager::Instance()) MainManager::Instance()->isLogin = false;
    if (PopUpController::Instance())
        PopUpController::Instance()->ShowSinglePop("서버 데이터를 가져오지 못했습니다.", [this] { SelectData(); });
    else SelectData();
}

void CloudDataSynchronizer::SelectData() {
    // With nobody to ask, loading goes ahead instead of retrying.
    if (!PopUpController::Instance()) {
        Load();
        return;
    }
    PopUpController::Instance()->ShowPopUp(
        "확인을 누르면 로컬 데이터로 플레이합니다.\n취소를 누르면 서버 연결을 재시도 합니다.", [this] { Load(); },
        [this] { RetryLogin(); });
}

engine::Routine CloudDataSynchronizer::RetryRoutine() {
    // Waits frame by frame for the sign-in, at most about 10 s, then runs the check again whatever
    // the outcome. A failed retry thus brings the player back to the same question.
    while (!P().gameService.IsSignedIn() && waitTime < kSignInWaitSeconds) {
        co_await engine::NextFrame();
        waitTime += engine::Time::deltaTime;
    }
    engine::Log::Infof("로그인 상태 : {}", P().gameService.IsSignedIn());
    CheckGPGSConneted();
}

void CloudDataSynchronizer::RetryLogin() {
    // The sign-in follows from the cloud store's start.
    P().cloud.Initialize([](bool ok) {
        if (ok) P().gameService.SignIn();
    });
    // Reset before the routine starts; a value left from an earlier retry would end the new wait
    // at once.
    waitTime = 0.0f;
    StartRoutine(RetryRoutine());
}

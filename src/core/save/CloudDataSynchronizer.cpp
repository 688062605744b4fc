// The sign-in check and the choice between the cloud copy and the local copy of the save at start-up,
// and the writes of both copies.
#include "core/save/CloudDataSynchronizer.h"

#include "core/save/DataEncryptDecrypInitial.h"
#include "core/shell/PopUpController.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace {
constexpr float kSignInWaitSeconds = 10.0f;

engine::Platform& P() { return engine::Platform::Get(); }

// True when `text` is one well-formed JSON object (checked without building its tree).
bool IsJsonObjectText(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{' && engine::Json::Accepts(text);
}

// "CharacterData"/"ID" of a document.
engine::Json RecordOf(const engine::Json& document) { return document["CharacterData"]["ID"]; }
}  // namespace

void CloudDataSynchronizer::Awake() { ClaimInstance(this); }

void CloudDataSynchronizer::OnDestroy() { ReleaseInstance(this); }

void CloudDataSynchronizer::OnEnable() {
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
    initFinish = true;
    CheckGPGSConneted();
}

void CloudDataSynchronizer::Save(const engine::Json& saveJSON) { SaveText(saveJSON.Dump()); }

void CloudDataSynchronizer::SaveText(const std::string& documentText) {
    P().cloud.SetString(keyForDB, documentText);
    P().cloud.SetBool(keyForDBExist, true);
}

bool CloudDataSynchronizer::SaveLocalData(const std::string& text) {
    std::string cipher = DataEncryptDecrypInitial::encryData(text);
    if (cipher.empty()) {
        engine::Log::Error("로컬 저장 실패: 암호화하지 못해 이전 저장 데이터를 유지합니다");
        return false;
    }
    P().prefs.SetString("localData", cipher);
    return true;
}

std::string CloudDataSynchronizer::LoadLocalData() {
    std::string stored = P().prefs.GetString("localData");
    if (stored.empty()) return "";
    std::optional<std::string> plain = DataEncryptDecrypInitial::TryDecrypt(stored);
    if (!plain || !IsJsonObjectText(*plain)) {
        // Keep what we could not read, so that nothing is lost, and play as if there were no local copy.
        // Written with the next save, which is also the first moment "localData" can be replaced.
        P().prefs.SetString("localDataCorrupt", stored);
        engine::Log::Error(plain ? "로컬 저장 데이터를 해석할 수 없어 사용하지 않습니다 (localDataCorrupt에 보관)"
                                 : "로컬 저장 데이터를 복호화할 수 없어 사용하지 않습니다 (localDataCorrupt에 보관)");
        return "";
    }
    return *plain;
}

std::optional<engine::Json> CloudDataSynchronizer::CloudDocument() {
    if (!P().cloud.GetBool(keyForDBExist)) return std::nullopt;
    auto parsed = engine::Json::Parse(P().cloud.GetString(keyForDB));
    if (!parsed || !parsed->IsObject()) {
        engine::Log::Error("클라우드 저장 데이터가 없거나 올바른 JSON이 아니어서 사용하지 않습니다");
        return std::nullopt;
    }
    return parsed;
}

bool CloudDataSynchronizer::CloudHasSavedDB() { return CloudDocument().has_value(); }

std::string CloudDataSynchronizer::CompareLocalServerUserID() {
    std::string localText = LoadLocalData();
    std::optional<engine::Json> local;
    if (!localText.empty()) local = engine::Json::Parse(localText);
    std::optional<engine::Json> cloud = CloudDocument();
    std::string cloudText = cloud ? cloud->Dump() : std::string();
    std::string cloudRaw = P().cloud.GetString(keyForDB);

    std::string name = P().gameService.IsSignedIn() ? P().gameService.UserName() : std::string();
    if (MainManager::Instance()) MainManager::Instance()->userName = name;

    std::optional<std::string> localUser;
    if (local && RecordOf(*local).Has("USER_ID") && !RecordOf(*local)["USER_ID"].IsNull())
        localUser = RecordOf(*local)["USER_ID"].AsString();
    std::optional<std::string> signedUser;
    if (!name.empty()) signedUser = name;

    if (localUser != signedUser) {
        engine::Log::Info("타 계정의 클라우드 데이터 로드 완료!");
        return cloudRaw;
    }
    int64_t a = local ? RecordOf(*local)["SAVE_COUNT"].AsLong() : 0;
    int64_t b = cloud ? RecordOf(*cloud)["SAVE_COUNT"].AsLong() : 0;
    engine::Log::Infof("localSaveCount : {}      serverSaveCount : {}", a, b);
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
    alreadyLoaded = true;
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
        MainManager::Instance()->isDataExist = hasCloud;
        MainManager::Instance()->isLogin = true;
    }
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
    if (!PopUpController::Instance()) {
        Load();
        return;
    }
    PopUpController::Instance()->ShowPopUp(
        "확인을 누르면 로컬 데이터로 플레이합니다.\n취소를 누르면 서버 연결을 재시도 합니다.", [this] { Load(); },
        [this] { RetryLogin(); });
}

engine::Routine CloudDataSynchronizer::RetryRoutine() {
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
    waitTime = 0.0f;
    StartRoutine(RetryRoutine());
}

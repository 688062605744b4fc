// The service that reads the shipped tables and templates, builds the first city map and writes the save.
#include "core/save/SaveDataController.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "core/events/EventManager.h"
#include "core/state/CityEconomyHook.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"
#include "engine/time/Time.h"

namespace {

// One path shared by the static data file functions. It is built on first use and stays empty
// until SetDataFolder is called.
std::filesystem::path& DataFolderPath() {
    static std::filesystem::path folder;
    return folder;
}

// Splits on every `separator`, keeping empty pieces ("a,,b" gives three, "" gives one).
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator) {
    // The pieces are views into `text`, which must outlive them. There is at least one piece, so
    // callers may read the first without a check.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Has to run after the text is split into lines, or the new line breaks would cut the row apart.
std::string ReplaceAtWithLineBreak(std::string_view cell) {
    std::string text(cell);
    for (char& c : text)
        if (c == '@') c = '\n';
    return text;
}

std::string WithoutCarriageReturns(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != '\r') result.push_back(c);
    return result;
}

// A fresh tile record: the nine fields, in their order, all null.
engine::Json EmptyTileRecord() {
    engine::Json record = engine::Json::Object();
    for (const char* field :
         {"tileType", "tileClass", "tileSize", "tileVariation", "rotation", "peace", "satis", "exp", "oldTileKey"})
        record[field] = engine::Json::Null();
    return record;
}

}  // namespace

void SaveDataController::Awake() {
    // A second object leaves before it listens, so one event does not ask for a save twice.
    if (!ClaimInstance(this)) return;
    // The bus events that mean the player's holdings or city changed.
    for (const char* event : {"getMoney", "checkEvent", "researchComplete", "changeDay"})
        EventManager::Instance().Listen(event, this,
                                        [this](const std::string&, engine::Object*, const EventParam&) {
                                            // Only notes the time. The document is built later, in
                                            // Update, so a handler that is still changing the game
                                            // state is not saved halfway.
                                            RequestProgressSave();
                                        });
}

void SaveDataController::Update() {
    if (Instance() != this) return;
    // One step of a progress save a frame: a document made on the last frame is enciphered on this one,
    // and a save falling due meanwhile waits for the next.
    if (documentToEncipher) EncipherProgressSave();
    else if (progress.TakeDue(engine::Time::unscaledTime)) SaveProgress();
}

void SaveDataController::OnApplicationPause(bool paused) {
    // Update may not run again while the app is in the background, so the waiting document is
    // enciphered here. A save that is only requested is not started.
    if (Instance() == this && paused && documentToEncipher) EncipherProgressSave();
}

void SaveDataController::OnApplicationQuit() {
    if (Instance() == this && documentToEncipher) EncipherProgressSave();
}

void SaveDataController::OnDestroy() {
    // Must come before the release, while Instance() still tells the listening object from a
    // duplicate.
    if (Instance() == this) EventManager::Instance().UnlistenAll(this);
    ReleaseInstance(this);
}

void SaveDataController::SaveSoon() {
    if (SaveDataController* controller = Instance()) controller->RequestProgressSave();
}

// Update has to compare against this same clock, since the due time is this reading plus the
// delay.
void SaveDataController::RequestProgressSave() { progress.Request(engine::Time::unscaledTime); }

// ---------------------------------------------------------------------------------------------
// Shipped tables and templates

std::optional<CsvTable> SaveDataController::ParseCsvTable(std::string_view text, std::string_view tableName,
                                                          std::string* problem) {
    const std::vector<std::string_view> lines = SplitKeepEmpty(text, '\n');
    CsvTable table;
    // Text without a line feed is an empty table, not a broken one, so the result is not nullopt.
    if (lines.size() < 2) return table;
    const size_t columns = SplitKeepEmpty(lines[0], ',').size();
    table.reserve(lines.size() - 1);
    // The last piece is left out: "a,b\n1,2\n" splits into three and gives two rows, the header
    // among them.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> cells = SplitKeepEmpty(lines[i], ',');
        // Only too few cells is an error. With a three-cell header, a line of four loses its
        // fourth cell. Commas always separate, as there is no quoting.
        if (cells.size() < columns) {
            std::string message = fmt::format("표 {} 의 {}번째 줄이 깨졌습니다: 칸이 {}개뿐입니다 (첫 줄은 {}개).",
                                              tableName, i + 1, cells.size(), columns);
            engine::Log::Error(message);
            if (problem) *problem = std::move(message);
            return std::nullopt;
        }
        std::vector<std::string> row;
        row.reserve(columns);
        for (size_t j = 0; j < columns; ++j) row.push_back(ReplaceAtWithLineBreak(cells[j]));
        table.push_back(std::move(row));
    }
    return table;
}

std::optional<CsvTable> SaveDataController::TryLoadCsvData(const std::string& path) {
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Errorf("표 {} 를 찾을 수 없습니다.", path);
        return std::nullopt;
    }
    // The rows own copies of their cells, so the loaded text may go when this returns.
    return ParseCsvTable(*text, path);
}

CsvTable SaveDataController::LoadCsvData(const std::string& path) {
    std::optional<CsvTable> table = TryLoadCsvData(path);
    // Callers that must tell a failed load from an empty table need TryLoadCsvData instead.
    return table ? std::move(*table) : CsvTable{};
}

engine::Json SaveDataController::LoadJSONFromResources(const std::string& name) {
    const std::string path = "JSON/" + name;
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    // A missing template is not logged here, while one that cannot be parsed is.
    if (!text) return engine::Json::Object();
    std::string error;
    std::optional<engine::Json> parsed = engine::Json::Parse(*text, &error);
    // Valid JSON such as an array is refused too, so callers can rely on getting an object. In
    // that case `error` has no parser message, and the log uses its own wording.
    if (!parsed || !parsed->IsObject()) {
        engine::Log::Errorf("템플릿 {} 을 읽을 수 없습니다: {}", path, parsed ? "객체가 아닙니다" : error);
        return engine::Json::Object();
    }
    return *parsed;
}

// ---------------------------------------------------------------------------------------------
// The first city map

engine::Json SaveDataController::CreateMapJSON(int rows, int columns) {
    engine::Json root = engine::Json::Object();
    engine::Json map = root["map"];
    map = engine::Json::Object();
    const engine::Json emptyRecord = EmptyTileRecord();
    for (int y = 0; y < rows; ++y) {
        // Keys are decimal text, row first: column 2 of row 1 is at "1", then "2".
        engine::Json row = map[std::to_string(y)];
        row = engine::Json::Object();
        for (int x = 0; x < columns; ++x) row[std::to_string(x)] = emptyRecord;
    }
    return root;
}

engine::Json SaveDataController::MapCSVTOJSON(const CsvTable& rows) {
    const int rowCount = static_cast<int>(rows.size());
    // The first row sets the width of the map; cells beyond it in longer rows are not read.
    const int columnCount = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    engine::Json root = CreateMapJSON(rowCount, columnCount);
    engine::Json map = root["map"];
    for (int x = 0; x < columnCount; ++x) {
        for (int y = 0; y < rowCount; ++y) {
            if (x >= static_cast<int>(rows[y].size())) continue;  // a short row keeps empty records
            // A cell "3:90" gives the type text "3" and the rotation number 90. The type stays
            // text even when it looks like a number, and pieces after a second ":" are ignored.
            const std::vector<std::string_view> parts = SplitKeepEmpty(rows[y][x], ':');
            engine::Json cell = map[std::to_string(y)][std::to_string(x)];
            cell["tileType"] = WithoutCarriageReturns(parts[0]);
            // Without a ":" the rotation stays null, not 0, and so it does when the figure cannot
            // be read.
            if (parts.size() > 1) {
                int rotation = 0;
                if (ParseTableInt(parts[1], rotation)) {
                    cell["rotation"] = rotation;
                } else {
                    engine::Log::Warningf("첫 도시 지도 {}행 {}열의 회전값 \"{}\" 을 읽을 수 없어 회전 없이 둡니다.", y,
                                          x, WithoutCarriageReturns(parts[1]));
                }
            }
        }
    }
    engine::Log::Info("맵 초기화");
    // The result is not checked: the map is returned even when no data folder is set or the write
    // fails.
    CreateNewJSONFile("MapData", root);
    return root;
}

// ---------------------------------------------------------------------------------------------
// Data files

void SaveDataController::SetDataFolder(std::filesystem::path folder) { DataFolderPath() = std::move(folder); }

const std::filesystem::path& SaveDataController::DataFolder() { return DataFolderPath(); }

bool SaveDataController::CreateNewJSONFile(const std::string& name, const engine::Json& node) {
    const std::filesystem::path& folder = DataFolderPath();
    if (folder.empty()) return false;
    std::error_code error;
    // A failure here is not tested by itself; it shows when the temporary file cannot be opened.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = folder / (name + ".json");
    // It sits in the target's folder so that the rename stays within one file system.
    const std::filesystem::path temporary = folder / (name + ".json.tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << node.Dump();
        // Closed before the test because buffered bytes may reach the disk only now, and a failed
        // flush sets the stream's error state. It also has to be closed before the rename.
        out.close();
        if (!out) {
            engine::Log::Errorf("데이터 파일 {} 을(를) 쓸 수 없습니다.", target.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // The old file stays whole until this step replaces it. The error code form reports a failure
    // without throwing.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        engine::Log::Errorf("데이터 파일 {} 을(를) 바꿔 쓸 수 없습니다: {}", target.string(), error.message());
        // This call overwrites `error`, so the message has to be logged first.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

void SaveDataController::SaveJSONData(const std::string& name) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (name == "MapData") {
        // The game holds the map without its outer object; wrapping it gives the file the same
        // shape MapCSVTOJSON writes.
        engine::Json wrapped = engine::Json::Object();
        wrapped["map"] = game->mapDataJSON;
        CreateNewJSONFile(name, wrapped);
    } else if (name == "BuildQueue") {
        CreateNewJSONFile(name, game->buildQueue);
    } else if (name == "CharacterData") {
        CreateNewJSONFile(name, game->dataJSON);
    } else if (name == "InventoryData") {
        CreateNewJSONFile(name, game->inventoryJSON);
    } else if (name == "InvadedBuilding") {
        CreateNewJSONFile(name, game->invadedBuilding);
    } else {
        engine::Log::Error(name + " 은 존재하지 않는 파일!");
    }
}

void SaveDataController::LocalSave() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    const bool hasPeople = CityEconomyHook::PopulationNow() > 0;
    const bool hasMap = game->mapDataJSON.IsObject() && game->mapDataJSON.Count() > 0;
    // Both conditions are tested before leaving, so a state with neither people nor a map logs
    // both messages.
    if (!hasPeople) engine::Log::Error("인구가 0으로 설정되어 버그 발생!");
    if (!hasMap) engine::Log::Error("맵이 초기화되는 버그 발생!");
    // Stops before the first file, so a broken state does not replace any of the five dumps
    // written earlier.
    if (!hasPeople || !hasMap) return;
    for (const char* name : {"MapData", "BuildQueue", "CharacterData", "InventoryData", "InvadedBuilding"})
        SaveJSONData(name);
}

// ---------------------------------------------------------------------------------------------
// Cells

bool SaveDataController::ParseTableInt(std::string_view cell, int& value) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!cell.empty() && isSpace(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && isSpace(cell.back())) cell.remove_suffix(1);
    // std::from_chars takes a leading minus but not a plus. A lone "+" becomes empty and fails on
    // the next line.
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    if (cell.empty()) return false;
    // Parsed into a local, so the caller's `value` is unchanged on failure; MapCSVTOJSON and
    // others can keep a default in it.
    int parsed = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), parsed);
    // The whole cell must be used up: "12a" stops at the "a" and fails, and 99999999999 fails as
    // out of range for a 32-bit int.
    if (error != std::errc() || end != cell.data() + cell.size()) return false;
    value = parsed;
    return true;
}

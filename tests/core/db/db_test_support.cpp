/*
 * Gives the database tests throwaway SQLite files, helpers that wait for queued jobs, and sample
 * model objects. A TemporaryDatabaseFile can be filled from SQL scripts and inspected over plain
 * connections, apart from any AppDatabase on the same path. The waiting helpers pass a lambda to
 * the database's job queue and block in runTask until it is done. The sample builders derive child
 * ids from the parent id, so objects with different ids can share one database.
 */
#include "db_test_support.h"

#include <QFile>

#include <stdexcept>

namespace zentrik::testing {

// _path is computed from _folder, so _folder must be declared before it in the class: members are
// initialised in declaration order, not in the order written here. The file itself is not created
// yet, just its folder.
TemporaryDatabaseFile::TemporaryDatabaseFile() : _path(_folder.filePath("zentrik.sqlite").toStdString()) {
    if (!_folder.isValid()) throw std::runtime_error("No temporary folder");
}

// Runs the scripts in order over one connection, so later ones build on earlier ones. Foreign keys
// are off, which lets scripts insert rows before their parents or leave inconsistent data. An
// empty list merely opens and closes the database.
void TemporaryDatabaseFile::buildFrom(const std::vector<std::string> &scripts) const {
    zt::sqlite::Connection connection(_path, {.foreignKeys = false});
    for (const std::string &script : scripts) connection.executeScript(readFixture(script));
}

// Opens a new connection owned by the caller, with the default options. It bypasses AppDatabase,
// so no upgrade or beat map rebuild takes place and the file is seen as it stands.
std::unique_ptr<zt::sqlite::Connection> TemporaryDatabaseFile::connect() const {
    return std::make_unique<zt::sqlite::Connection>(_path);
}

std::string readFixture(const std::string &name) {
    // ZENTRIK_DB_FIXTURES must expand to a string literal, because it is joined with "/" at
    // compile time. A missing script throws instead of yielding empty SQL, which would leave a
    // test running on an unfilled file.
    QFile file(QStringLiteral(ZENTRIK_DB_FIXTURES "/") + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Missing fixture " + name);
    return file.readAll().toStdString();
}

// An exception_ptr can be read only by rethrowing it. The pointer must not be null, and something
// thrown that does not derive from std::exception passes through to the caller.
std::string messageOf(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return failure.what();
    }
}

// Queues a job that does nothing and waits for it. As jobs run in order, the open and whatever was
// queued earlier have finished when this returns; if the open failed, that error is thrown here.
void barrier(AppDatabase &database) {
    runTask(database.database().run([](zt::sqlite::Connection &) {}));
}

// The lambda holds this, so the log must stay at one address while connected. No context object is
// given, so Qt calls the lambda directly in the thread that emits the signal.
CommitLog::CommitLog(AppDatabase &database)
    : _connection(
          QObject::connect(&database.database(), &zt::sqlite::Database::committed,
                           [this](const zt::sqlite::TableSet &tables) { notices.push_back(tables); })) {}

// Disconnecting is required because the database may outlive the log; a later commit would
// otherwise append to a destroyed list.
CommitLog::~CommitLog() {
    QObject::disconnect(_connection);
}

// The table name is joined into the SQL because SQLite cannot bind identifiers, so pass a literal
// table name. count(*) yields a row even for an empty table, so the result can be dereferenced
// without a check.
std::int64_t countRows(zt::sqlite::Connection &connection, const std::string &table) {
    return connection.queryOne("SELECT count(*) AS n FROM " + table)->get<std::int64_t>("n");
}

// Runs raw SQL through the queue of the open database, behind the jobs already waiting, and
// rethrows its failure to the test. The text is captured by value so that the job owns its copy.
void OpenDatabaseTest::execute(const std::string &sql) {
    runTask(database->database().run([sql](zt::sqlite::Connection &connection) { connection.execute(sql); }));
}

// Counts through the database's own connection, so the number reflects the jobs queued before it.
std::int64_t OpenDatabaseTest::count(const std::string &table) {
    return runTask(database->database().run(
        [table](zt::sqlite::Connection &connection) { return countRows(connection, table); }));
}

// Fixed times keep the expected order of songs predictable: at(1700000100) is 100 seconds later
// than at(1700000000).
DateTime at(std::int64_t secondsSinceEpoch) {
    return DateTime(std::chrono::seconds(secondsSinceEpoch));
}

// Fills voiceIdentifier as well as the text, so a round trip through storage covers both voice
// fields.
AudioCue voiceCue(std::string text) {
    return AudioCue({.type = AudioCueType::voice,
                     .voiceText = std::move(text),
                     .voiceIdentifier = "en-voice",
                     .volumePercent = 90});
}

// Sets just type and volume; the voice and file fields keep their defaults, as tones need neither.
AudioCue toneCue(AudioCueType type, std::int64_t volumePercent) {
    return AudioCue({.type = type, .volumePercent = volumePercent});
}

namespace {

// Child ids extend the given one: ending("a-l2-a3", 3) holds tempo changes "a-l2-a3-t2" and
// "a-l2-a3-t1". Both tempo changes and events are listed with bar 2 before bar 1, and the second
// event has no audio cue.
SongLoopAlternativeEnding ending(const std::string &id, std::int64_t pass) {
    return SongLoopAlternativeEnding(
        {.id = id,
         .repeatPass = pass,
         .lengthBars = 2,
         .tempoChanges =
             {SongTempoChange({.id = id + "-t2", .barIndex = 2, .bpm = 90, .beatsPerBar = 3, .beatUnit = 4}),
              SongTempoChange({.id = id + "-t1", .barIndex = 1, .bpm = 95, .beatsPerBar = 4, .beatUnit = 4})},
         .songEvents = {SongEvent({.id = id + "-e1",
                                   .barIndex = 2,
                                   .label = "Out",
                                   .audioCue = AudioCue({.type = AudioCueType::customFile,
                                                         .customFilePath = "/audio/out.wav",
                                                         .customFileDisplayName = "out.wav",
                                                         .volumePercent = 70}),
                                   .audioCueBarsBefore = 1}),
                        SongEvent(
                            {.id = id + "-e2", .barIndex = 1, .label = "Turn", .audioCueBarsBefore = 0})},
         .beatPatterns = {SongBarBeatPattern({.id = id + "-p1",
                                              .barIndex = 1,
                                              .accents = {AccentLevel::high, AccentLevel::mute},
                                              .subdivision = Subdivision::three})}});
}

}  // namespace

// A song with all its parts filled in, for tests that must notice a lost field. Lists are given
// out of bar order: the loops start at bars 21, 5 and 28, the tempo changes at 20 and 9. The
// prefix keeps ids apart, so "a" and "b" can be saved together.
Song fullSong(const std::string &id, DateTime createdAt) {
    const std::string p = id + "-";
    return Song(
        {.id = id,
         .title = "Full " + id,
         .createdAt = createdAt,
         .startBpm = 120,
         .beatsPerBar = 4,
         .beatUnit = 4,
         .countInBars = 1,
         .endBar = 32,
         .tempoChanges =
             {SongTempoChange({.id = p + "t2", .barIndex = 20, .bpm = 140, .beatsPerBar = 3, .beatUnit = 4}),
              SongTempoChange({.id = p + "t1", .barIndex = 9, .bpm = 100, .beatsPerBar = 6, .beatUnit = 8})},
         .loops = {SongLoop({.id = p + "l2",
                             .startBar = 21,
                             .endBar = 24,
                             .repeatCount = 2,
                             .alternativeEndings = {ending(p + "l2-a3", 3), ending(p + "l2-a1", 1)}}),
                   SongLoop({.id = p + "l1",
                             .startBar = 5,
                             .endBar = 8,
                             .repeatCount = 1,
                             .alternativeEndings = {ending(p + "l1-a1", 1)}}),
                   SongLoop({.id = p + "l3",
                             .startBar = 28,
                             .endBar = 29,
                             .repeatCount = 1,
                             .alternativeEndings = {}})},
         .songEvents = {SongEvent({.id = p + "e2",
                                   .barIndex = 17,
                                   .label = "Chorus",
                                   .audioCue = toneCue(AudioCueType::highPulse, 75),
                                   .audioCueBarsBefore = 2}),
                        SongEvent({.id = p + "e1",
                                   .barIndex = 1,
                                   .label = "Intro",
                                   .audioCue = voiceCue("Intro"),
                                   .audioCueBarsBefore = 0}),
                        SongEvent(
                            {.id = p + "e3", .barIndex = 30, .label = "Outro", .audioCueBarsBefore = 0})},
         .beatPatterns =
             {SongBarBeatPattern({.id = p + "p2",
                                  .barIndex = 6,
                                  .accents = {AccentLevel::low, AccentLevel::normal},
                                  .subdivision = Subdivision::four,
                                  .repeatPass = 2}),
              SongBarBeatPattern(
                  {.id = p + "p1", .barIndex = 1, .accents = {}, .subdivision = Subdivision::two})},
         .linkedAudio = LinkedAudioFile({.filePath = "/audio/" + id + ".mp3",
                                         .displayName = id + ".mp3",
                                         .offsetMillis = 1250,
                                         .volumePercent = 80,
                                         .playInLiveMode = false})});
}

// The smallest counterpart to fullSong: 8 bars at one tempo, with empty lists and no linked audio.
// Two calls with the same id and different titles give the old and new state of a renamed song.
Song plainSong(const std::string &id, DateTime createdAt, std::string title) {
    return Song({.id = id,
                 .title = std::move(title),
                 .createdAt = createdAt,
                 .startBpm = 100,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = 0,
                 .endBar = 8,
                 .tempoChanges = {},
                 .loops = {},
                 .songEvents = {},
                 .beatPatterns = {}});
}

// The first item refers to song "a", the id used with fullSong, while the second names
// "song-missing" and keeps its title "Gone", which covers an item whose song does not exist. The
// steps take in count-in, audio and pause, and just the audio step carries a cue.
Setlist sampleSetlist(const std::string &id, DateTime createdAt) {
    const std::string p = id + "-";
    return Setlist(
        {.id = id,
         .title = "Setlist " + id,
         .createdAt = createdAt,
         .items = {
             SetlistItem(
                 {.id = p + "i1",
                  .songId = "a",
                  .songTitle = "Song A",
                  .playbackEnabled = true,
                  .playAttachedAudio = false,
                  .transitionSteps = {SetlistTransitionStep({.id = p + "i1-s1",
                                                             .type = SetlistTransitionStepType::countInBars,
                                                             .value = 2}),
                                      SetlistTransitionStep({.id = p + "i1-s2",
                                                             .type = SetlistTransitionStepType::audio,
                                                             .value = 0,
                                                             .audioCue = voiceCue("Next")})}}),
             SetlistItem(
                 {.id = p + "i2",
                  .songId = "song-missing",
                  .songTitle = "Gone",
                  .playbackEnabled = false,
                  .playAttachedAudio = true,
                  .transitionSteps = {SetlistTransitionStep(
                      {.id = p + "i2-s1", .type = SetlistTransitionStepType::pauseTimer, .value = 30})}})}});
}

// The accent pattern has 3 entries for 7 beats, so code that reads it must not expect the two
// lengths to agree. Passing no interval gives a preset without interval settings.
MetronomePreset samplePreset(const std::string &id, std::string name,
                             std::optional<IntervalSettings> interval) {
    return MetronomePreset({.id = id,
                            .name = std::move(name),
                            .bpm = 96,
                            .beatsPerBar = 7,
                            .beatUnit = 8,
                            .subdivision = Subdivision::three,
                            .accentPattern = {AccentLevel::high, AccentLevel::low, AccentLevel::mute},
                            .clickSoundSet = ClickSoundSet::metalKit,
                            .masterVolumePercent = 65,
                            .intervalSettings = interval});
}

}  // namespace zentrik::testing

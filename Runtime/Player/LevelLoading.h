#pragma once

// The player's level state (which level is loaded, the objects that survive
// level changes), the resolution of a level name or index to its files, and
// the main-thread half of a level load: unloading the previous level,
// integrating and waking the new one, replacing the level managers and the
// clean-up after it. Level 0 is "mainData", the others "level%d", each with
// "sharedassets%d.assets"; scenes from asset bundles are "BuildPlayer-<name>".

#include <string>

class AwakeQueue;
class Object;

// Keeps the object (and what it references) through non-additive loads. An
// object may be added more than once; null adds 0.
void DontDestroyOnLoad(Object* object);
// -1 before the first load; negative for a scene from an asset bundle.
int GetLoadedLevel();
// The build's name of the loaded level, the scene name of a bundle scene, or
// empty.
std::string GetLoadedLevelName();
int GetLevelCount();
bool IsLoadingLevel();
bool IsBundleSceneAvailable(const std::string& name);

// Finds the files of a level by name (index -1) or index. False, after
// logging why, when the level is not in the build or its file is missing.
bool ResolveLevelFiles(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                       int& resolvedIndex);
// Resets the level state to the index: no keep-alive objects, no names.
void SetLoadedLevel(int index);

// The integration of a loaded level on the main thread, called by its load
// operation once the awake queue holds the level's objects.
void LoadLevel(int index, const std::string& levelPath, AwakeQueue& queue);
void LoadLevelAdditive(const std::string& levelPath, AwakeQueue& queue);
// The first level, "mainData", at start-up.
void LoadFirstLevel(const std::string& levelPath, AwakeQueue& queue);
// The three above by a load operation's mode; installed with the preload
// manager (SetLevelIntegrationFunction) at engine start-up.
void IntegrateLoadedLevel(int loadMode, int levelIndex, const std::string& levelPath, AwakeQueue& queue);

// Destroys every game object of the current level except those kept alive,
// and the level managers.
void UnloadLevelObjects();
// The clean-up after a non-additive load.
void AfterLevelLoaded();

// The keep-alive list, for inspection.
int GetKeepAliveCount();
int GetKeepAliveInstanceID(int index);

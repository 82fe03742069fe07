#pragma once

// Registers the animator's assets and the field names older files used for
// its constants.
void RegisterAnimatorClasses();

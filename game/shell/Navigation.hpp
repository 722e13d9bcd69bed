#pragma once
// Opens the activity of the running level: the honeymoon menu for 100, otherwise the scene whose
// id the navigation table holds for RunningLevel. Levels outside the table, id 14 and ids
// without a scene do nothing. Engine thread only.
void Navigation();

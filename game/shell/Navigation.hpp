#pragma once
// Opens the activity of the running level: the honeymoon menu for 100, otherwise the scene whose
// id the navigation table holds for RunningLevel. A level outside the filled table opens the level
// map through the same round fade, with one log line; id 14 and ids without a scene do nothing,
// and so does any level before the launch fills the table. Engine thread only.
void Navigation();

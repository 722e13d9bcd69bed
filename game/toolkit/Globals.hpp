#pragma once
// The globals that the activities and the toolkit share. They are defined, with their load
// values, by the start-up source (game/shell/AppDelegate.cpp); the launch handler moves some of
// them to their run values. Engine thread only.

// Navigation: 1-13 the wedding activities, 100 the honeymoon menu, 15-19 honeymoon.
extern int RunningLevel;

// Choices of the dress-up scenes, in memory only (reset by the title screen).
extern int Counter_R[20];
extern int Counter_R_WD[20];

// Wide-screen layout.
extern bool isIphone5;
extern int I5_Width;
extern int I5_Width1;
extern bool isIphone;  // never set: the small-screen branches never run

// Sound ids and switches.
extern unsigned int TagVocal;  // the scripted voice line now playing
extern unsigned int TagSFX;    // the bath's current pour, shower or rub sound
extern bool isPlayBackgroundMusic;
extern bool isPlayVocal;

// State the activities hand each other.
extern bool sublvl;
extern int WhichHairStyle;
extern bool isSparyDone;
extern int BottleNo;

#pragma once
// The native methods of the Java part's JNI callback class, exported under their JNI names
// (BRIDAL_JNI_CALLBACK gives "Java_<mangled class>_<method>" from the configured class). Each
// copies its arguments into owned values on the calling Java thread (a null string or array is
// an empty value) and hands them to NativeCallbacks.

#include "game/bridge/BridgeConfig.hpp"

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMorePath)(JNIEnv* env, jclass, jstring path);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(isMoreAppShowFromService)(JNIEnv*, jclass, jboolean show);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass,
                                                                                 jboolean show);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(FullAdClosedCallback)(JNIEnv*, jclass, jboolean closed);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(PauseView)(JNIEnv*, jclass);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(ResumeView)(JNIEnv*, jclass);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMoreAppImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                              jobjectArray links);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMoreAppBtnImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                                 jobjectArray links);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMoreAppExtras)(JNIEnv* env, jclass, jintArray extras);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(InternetTrueCallback)(JNIEnv*, jclass);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(InternetFalseCallback)(JNIEnv*, jclass);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(SignInSuccessfully)(JNIEnv*, jclass);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(SignOutSuccessfully)(JNIEnv*, jclass);
JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(ScaleMyView)(JNIEnv* env, jclass, jstring value);
}

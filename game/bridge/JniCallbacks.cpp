/*
 * Receives calls from Java, turns their JNI arguments into C++ values and passes these to the
 * NativeCallbacks function of the same name. No state is kept here and nothing goes back to Java.
 * The exported names and parameter lists must agree with the native declarations on the Java side,
 * so a rename has to be made in both places.
 */
#include "game/bridge/JniCallbacks.hpp"

#include "engine/platform/jni/JniHelper.hpp"

#include "game/bridge/NativeCallbacks.hpp"

using engine::JniHelper;

extern "C" {

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMorePath)(JNIEnv* env, jclass, jstring path)
{
    // The jstring is a local reference that ends when this method returns, so only the copied
    // string may be kept for later work.
    NativeCallbacks::getMorePath(JniHelper::toStdString(env, path));
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(isMoreAppShowFromService)(JNIEnv*, jclass, jboolean show)
{
    // A jboolean is an unsigned 8-bit integer; comparing it with JNI_FALSE makes every nonzero
    // value true.
    NativeCallbacks::isMoreAppShowFromService(show != JNI_FALSE);
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass,
                                                                                 jboolean show)
{
    NativeCallbacks::isshowFullAdAtLevelScreenFromService(show != JNI_FALSE);
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(FullAdClosedCallback)(JNIEnv*, jclass, jboolean closed)
{
    NativeCallbacks::FullAdClosedCallback(closed != JNI_FALSE);
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(PauseView)(JNIEnv*, jclass) { NativeCallbacks::PauseView(); }

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(ResumeView)(JNIEnv*, jclass) { NativeCallbacks::ResumeView(); }

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMoreAppImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                              jobjectArray links)
{
    // The two arrays are copied independently and their lengths are not compared here, so code
    // that pairs paths with links by index can't assume equal sizes.
    NativeCallbacks::getMoreAppImgPath(JniHelper::toStringVector(env, paths),
                                       JniHelper::toStringVector(env, links));
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMoreAppBtnImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                                 jobjectArray links)
{
    NativeCallbacks::getMoreAppBtnImgPath(JniHelper::toStringVector(env, paths),
                                          JniHelper::toStringVector(env, links));
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(getMoreAppExtras)(JNIEnv* env, jclass, jintArray extras)
{
    NativeCallbacks::getMoreAppExtras(JniHelper::toIntVector(env, extras));
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(InternetTrueCallback)(JNIEnv*, jclass)
{
    NativeCallbacks::InternetTrueCallback();
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(InternetFalseCallback)(JNIEnv*, jclass)
{
    NativeCallbacks::InternetFalseCallback();
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(SignInSuccessfully)(JNIEnv*, jclass)
{
    NativeCallbacks::SignInSuccessfully();
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(SignOutSuccessfully)(JNIEnv*, jclass)
{
    NativeCallbacks::SignOutSuccessfully();
}

JNIEXPORT void JNICALL BRIDAL_JNI_CALLBACK(ScaleMyView)(JNIEnv* env, jclass, jstring value)
{
    // The value is passed on as text; no number is parsed or checked at this point.
    NativeCallbacks::ScaleMyView(JniHelper::toStdString(env, value));
}

}  // extern "C"

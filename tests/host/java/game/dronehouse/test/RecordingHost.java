package game.dronehouse.test;

import game.dronehouse.HostBridge;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * A host for the JNI tests: writes down every call and answers the rewarded
 * video and the channel question from a thread of its own, the way an advert
 * SDK calls back.
 */
public class RecordingHost extends HostBridge {
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private static final List<Thread> replies = Collections.synchronizedList(new ArrayList<>());
    public static volatile String channel = "Oppo";

    public static void install() {
        calls.clear();
        currentActivity = new RecordingHost();
    }

    public static String calls() {
        synchronized (calls) {
            return String.join("\n", calls);
        }
    }

    public static void awaitReplies() throws InterruptedException {
        List<Thread> pending;
        synchronized (replies) {
            pending = new ArrayList<>(replies);
            replies.clear();
        }
        for (Thread t : pending) t.join();
    }

    /** Posts a message exactly as given, nulls included. */
    public static void sendRaw(String object, String method, String arg) {
        sendMessage(object, method, arg);
    }

    private static void record(String call) {
        calls.add(call);
    }

    private static void later(Runnable r) {
        Thread t = new Thread(r, "advert-sdk");
        replies.add(t);
        t.start();
    }

    @Override public void GameVideo1(String kind) {
        record("GameVideo1(" + kind + ")");
        later(() -> reportRewardWatched(kind));
    }
    @Override public void ChaPing() { record("ChaPing()"); }
    @Override public void BtnChaPing() { record("BtnChaPing()"); }
    @Override public void KeFu() { record("KeFu()"); }
    @Override public void MoreGame() { record("MoreGame()"); }
    @Override public void VoxToAndroidExit() { record("VoxToAndroidExit()"); }
    @Override public void TimerAD() { record("TimerAD()"); }
    @Override public void DeleteAllAD() { record("DeleteAllAD()"); }
    @Override public void ShowBanner() { record("ShowBanner()"); }
    @Override public void Version() {
        record("Version()");
        later(() -> reportChannel(channel));
    }
    @Override public void showPrivacy() { record("showPrivacy()"); }
}

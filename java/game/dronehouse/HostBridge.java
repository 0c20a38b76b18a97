package game.dronehouse;

/**
 * The host's side of the game bridge. The application that hosts the game puts
 * its bridge object in {@link #currentActivity}; the game calls the advert and
 * service methods below on it by name, and the host answers through
 * {@link #sendMessage}. A real host overrides the methods to drive its advert
 * and service SDKs; this base class does nothing on its own.
 */
public class HostBridge {
    /** The scene object that carries the game's bridge. */
    public static final String BRIDGE_OBJECT = "AndroidObj";

    /** The host object the game calls; read once when the game's bridge starts. */
    public static volatile HostBridge currentActivity;

    /** Shows a rewarded video of the given kind ("1"). */
    public void GameVideo1(String kind) {}
    /** Shows an interstitial advert. */
    public void ChaPing() {}
    /** Shows the interstitial advert offered on a button. */
    public void BtnChaPing() {}
    /** Opens the customer-service page. */
    public void KeFu() {}
    /** Opens the more-games page. */
    public void MoreGame() {}
    /** The player asked to leave the game; the host decides how. */
    public void VoxToAndroidExit() {}
    /** Shows a timed advert. */
    public void TimerAD() {}
    /** Removes every advert on screen. */
    public void DeleteAllAD() {}
    /** Shows the banner. */
    public void ShowBanner() {}
    /** Asks for the distribution channel; answer with {@link #reportChannel}. */
    public void Version() {}
    /** Shows the privacy agreement. */
    public void showPrivacy() {}

    /** The rewarded video asked for with GameVideo1(kind) was watched to the end. */
    public static void reportRewardWatched(String kind) {
        sendMessage(BRIDGE_OBJECT, "AdSuccessCallBack", kind);
    }

    /** The app's distribution channel: "Vivo", "Oppo" or "Other". */
    public static void reportChannel(String channel) {
        sendMessage(BRIDGE_OBJECT, "SetVersion", channel);
    }

    /**
     * Queues a message for a scene object of the game, delivered on the game's
     * main thread between frames. Safe to call from any thread.
     */
    public static native void sendMessage(String object, String method, String arg);
}

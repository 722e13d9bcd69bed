package bridaltest;

import java.util.ArrayList;
import java.util.List;

// What the Java part was asked to do, in call order, for the native tests to read back.
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    // Answers of the methods that return something.
    public static boolean booleanResult = true;
    public static float floatResult = 3.25f;
    // When set, the next recorded call throws instead.
    public static boolean throwNext = false;

    public static synchronized void record(String call) {
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("refused " + call);
        }
        calls.add(call);
    }

    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    // A string as Java holds it: quoted, with every UTF-16 unit outside printable ASCII escaped.
    public static String str(String s) {
        if (s == null) return "null";
        StringBuilder b = new StringBuilder("\"");
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') b.append(c);
            else b.append(String.format("\\u%04x", (int) c));
        }
        return b.append('"').toString();
    }
}

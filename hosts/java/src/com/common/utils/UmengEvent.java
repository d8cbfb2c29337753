package com.common.utils;

import java.util.ArrayList;
import java.util.List;

/** The host's analytics class: this host keeps every event as "id/label/value". */
public final class UmengEvent {
    public static final List<String> events = new ArrayList<>();

    private UmengEvent() {}

    public static int onEvent(String id, String label, int value) {
        events.add(id + "/" + label + "/" + value);
        return 0;
    }
}

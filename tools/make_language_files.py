#!/usr/bin/env python3
"""Writes the shipped language files into Lang/.

Every file is UTF-16 little-endian with its byte-order mark and CRLF line
ends: the profile reader takes such a file as Unicode and anything else in
the system's ANSI code page, which would garble every accented letter on a
system set to another one.

Widths at the dialog's font, roughly: the left check boxes hold about 40
Latin letters, "change wallpaper every" about 26, "move the camera every"
about 30, the right check boxes about 45, the small lists about 10.
"""
import os

LANGUAGES = [
    ("EN", "English"), ("FR", "Français"), ("DE", "Deutsch"), ("ES", "Español"),
    ("PT", "Português"), ("RU", "Русский"), ("CN", "中文"), ("IN", "हिन्दी"), ("JP", "日本語"),
]

# MENU: 1000 site, 1001 screenshot, 1002 options, 1003 wallpapers, 1004 switch off, 1005 exit, 1008 open folder
# OPT_DIALOG 1000..1022 window and controls, 1024..1028 auto change, 1029..1033 camera, 1035..1037 quality
TEXTS = {
    "EN": {
        "MENU": ["Visit skyvane.app", "Take screenshot", "Options...", "Wallpapers", "Switch off", "Exit", "Open folder"],
        "DIALOG": [
            "Options", "Windows", "Start with Windows", "Start switched off (else after 30 s)",
            "Slow down and sleep when inactive", "Language", "Use as screen saver", "Wallpapers",
            "Change wallpaper every", "Show captions", "Font...", "Camera", "Move the camera every",
            "Turn when the cursor reaches the screen edge", "Turn with the cursor",
            "Look around while the wheel is held down", "Zoom with the mouse wheel", "Graphics", "Graphics quality",
            "Alternate with the wireframe view", "Show FPS", "Defaults", "Close",
        ],
        "AUTO": ["Off", "3 min", "10 min", "30 min", "1 hour"],
        "CAMERA": ["Off", "1 min", "2 min", "3 min", "No pause"],
        "QUALITY": ["Standard", "Smooth (2x)", "Smoothest (4x)"],
    },
    "FR": {
        "MENU": ["Visiter skyvane.app", "Capture d'écran", "Options...", "Fonds d'écran", "Désactiver", "Quitter",
                 "Ouvrir le dossier"],
        "DIALOG": [
            "Options", "Windows", "Démarrer avec Windows", "Démarrer désactivé (sinon après 30 s)",
            "Ralentir et mettre en veille si inactif", "Langue", "Utiliser comme écran de veille", "Fonds d'écran",
            "Changer de fond toutes les", "Afficher les légendes", "Police...", "Caméra",
            "Déplacer la caméra toutes les", "Tourner quand le curseur atteint le bord",
            "Tourner avec le curseur", "Regarder autour, molette enfoncée", "Zoomer avec la molette de la souris",
            "Graphismes", "Qualité graphique", "Alterner avec la vue filaire", "Afficher les FPS", "Par défaut",
            "Fermer",
        ],
        "AUTO": ["Jamais", "3 min", "10 min", "30 min", "1 heure"],
        "CAMERA": ["Jamais", "1 min", "2 min", "3 min", "Sans pause"],
        "QUALITY": ["Standard", "Lissage 2x", "Lissage 4x"],
    },
    "DE": {
        "MENU": ["skyvane.app besuchen", "Screenshot erstellen", "Optionen...", "Hintergründe", "Ausschalten",
                 "Beenden", "Ordner öffnen"],
        "DIALOG": [
            "Optionen", "Windows", "Mit Windows starten", "Ausgeschaltet starten (sonst nach 30 s)",
            "Bei Inaktivität verlangsamen und ruhen", "Sprache", "Als Bildschirmschoner verwenden", "Hintergründe",
            "Hintergrund wechseln alle", "Beschriftungen anzeigen", "Schrift...", "Kamera",
            "Kameraposition wechseln alle", "Am Bildschirmrand drehen", "Mit dem Mauszeiger drehen",
            "Umsehen bei gedrückter Mausradtaste", "Mit dem Mausrad zoomen", "Grafik", "Grafikqualität",
            "Mit Drahtgittermodell abwechseln", "FPS anzeigen", "Standard", "Schließen",
        ],
        "AUTO": ["Aus", "3 Min.", "10 Min.", "30 Min.", "1 Stunde"],
        "CAMERA": ["Aus", "1 Min.", "2 Min.", "3 Min.", "Ohne Pause"],
        "QUALITY": ["Standard", "Glättung 2x", "Glättung 4x"],
    },
    "ES": {
        "MENU": ["Visitar skyvane.app", "Capturar pantalla", "Opciones...", "Fondos de pantalla", "Desactivar",
                 "Salir", "Abrir carpeta"],
        "DIALOG": [
            "Opciones", "Windows", "Iniciar con Windows", "Iniciar desactivado (si no, tras 30 s)",
            "Ralentizar y suspender si está inactivo", "Idioma", "Usar como protector de pantalla",
            "Fondos de pantalla", "Cambiar el fondo cada", "Mostrar leyendas", "Fuente...", "Cámara",
            "Mover la cámara cada", "Girar al llevar el cursor al borde", "Girar con el cursor",
            "Mirar alrededor con la rueda pulsada", "Zoom con la rueda del ratón", "Gráficos", "Calidad gráfica",
            "Alternar con la vista de malla", "Mostrar FPS", "Predeterminado", "Cerrar",
        ],
        "AUTO": ["Nunca", "3 min", "10 min", "30 min", "1 hora"],
        "CAMERA": ["Nunca", "1 min", "2 min", "3 min", "Sin pausa"],
        "QUALITY": ["Estándar", "Suavizado 2x", "Suavizado 4x"],
    },
    "PT": {
        "MENU": ["Visitar skyvane.app", "Capturar a tela", "Opções...", "Papéis de parede", "Desativar", "Sair",
                 "Abrir pasta"],
        "DIALOG": [
            "Opções", "Windows", "Iniciar com o Windows", "Iniciar desativado (senão, após 30 s)",
            "Reduzir e suspender quando inativo", "Idioma", "Usar como proteção de tela", "Papéis de parede",
            "Trocar o fundo a cada", "Mostrar legendas", "Fonte...", "Câmera", "Mover a câmera a cada",
            "Girar quando o cursor chega à borda", "Girar com o cursor", "Olhar em volta com a roda pressionada",
            "Zoom com a roda do mouse", "Gráficos", "Qualidade gráfica", "Alternar com o modelo em malha",
            "Mostrar FPS", "Padrão", "Fechar",
        ],
        "AUTO": ["Nunca", "3 min", "10 min", "30 min", "1 hora"],
        "CAMERA": ["Nunca", "1 min", "2 min", "3 min", "Sem pausa"],
        "QUALITY": ["Padrão", "Suavização 2x", "Suavização 4x"],
    },
    "RU": {
        "MENU": ["Сайт skyvane.app", "Сделать снимок экрана", "Параметры...", "Обои", "Выключить", "Выход",
                 "Открыть папку"],
        "DIALOG": [
            "Параметры", "Windows", "Запускать вместе с Windows", "Запуск выключенным, без паузы 30 с",
            "При простое замедляться и засыпать", "Язык", "Использовать как заставку", "Обои",
            "Менять обои каждые", "Показывать подписи", "Шрифт...", "Камера", "Менять ракурс каждые",
            "Поворачивать у края экрана", "Поворачивать за курсором", "Обзор при нажатом колесе мыши",
            "Масштаб колесом мыши", "Графика", "Качество графики", "Чередовать с каркасной моделью",
            "Показывать FPS", "По умолчанию", "Закрыть",
        ],
        "AUTO": ["Никогда", "3 мин", "10 мин", "30 мин", "1 час"],
        "CAMERA": ["Никогда", "1 мин", "2 мин", "3 мин", "Без паузы"],
        "QUALITY": ["Обычное", "Сглаживание 2x", "Сглаживание 4x"],
    },
    "CN": {
        "MENU": ["访问 skyvane.app", "截取屏幕", "选项...", "壁纸", "停用", "退出", "打开文件夹"],
        "DIALOG": [
            "选项", "Windows", "随 Windows 启动", "以停用状态启动（否则 30 秒后启动）", "空闲时降低渲染并休眠",
            "语言", "用作屏幕保护程序", "壁纸", "自动更换壁纸，间隔", "显示字幕", "字体...", "镜头",
            "自动切换镜头位置，间隔", "光标移到屏幕边缘时旋转", "随光标旋转", "按住鼠标滚轮时环视",
            "用鼠标滚轮缩放", "图形", "图形质量", "与线框模型交替显示", "显示 FPS", "默认值", "关闭",
        ],
        "AUTO": ["从不", "3 分钟", "10 分钟", "30 分钟", "1 小时"],
        "CAMERA": ["从不", "1 分钟", "2 分钟", "3 分钟", "不停顿"],
        "QUALITY": ["标准", "2 倍抗锯齿", "4 倍抗锯齿"],
    },
    "IN": {
        "MENU": ["skyvane.app पर जाएँ", "स्क्रीनशॉट लें", "विकल्प...", "वॉलपेपर", "बंद करें", "बाहर निकलें",
                 "फ़ोल्डर खोलें"],
        "DIALOG": [
            "विकल्प", "Windows", "Windows के साथ शुरू करें", "बंद अवस्था में शुरू करें (वरना 30 सेकंड बाद)",
            "निष्क्रिय रहने पर धीमा करें और रुकें", "भाषा", "स्क्रीन सेवर के रूप में उपयोग करें", "वॉलपेपर",
            "वॉलपेपर बदलें, हर", "कैप्शन दिखाएँ", "फ़ॉन्ट...", "कैमरा", "कैमरे की जगह बदलें, हर",
            "कर्सर स्क्रीन के किनारे पर हो तो घुमाएँ", "कर्सर के साथ घुमाएँ", "माउस व्हील दबाकर चारों ओर देखें",
            "माउस व्हील से ज़ूम करें", "ग्राफ़िक्स", "ग्राफ़िक्स गुणवत्ता", "वायरफ़्रेम मॉडल के साथ बारी-बारी से दिखाएँ",
            "FPS दिखाएँ", "डिफ़ॉल्ट", "बंद करें",
        ],
        "AUTO": ["कभी नहीं", "3 मिनट", "10 मिनट", "30 मिनट", "1 घंटा"],
        "CAMERA": ["कभी नहीं", "1 मिनट", "2 मिनट", "3 मिनट", "बिना रुके"],
        "QUALITY": ["मानक", "2x स्मूदिंग", "4x स्मूदिंग"],
    },
    "JP": {
        "MENU": ["skyvane.app を開く", "スクリーンショットを撮る", "オプション...", "壁紙", "停止", "終了",
                 "フォルダーを開く"],
        "DIALOG": [
            "オプション", "Windows", "Windows と同時に起動", "停止状態で起動 (オフなら 30 秒後に起動)",
            "操作がないときは描画を抑えて休止", "言語", "スクリーン セーバーとして使用", "壁紙",
            "壁紙を自動で変更", "キャプションを表示", "フォント...", "カメラ", "カメラ位置を自動で変更",
            "カーソルが画面の端に来たら回転", "カーソルに合わせて回転", "ホイールを押している間は見回す",
            "マウス ホイールでズーム", "グラフィックス", "画質", "ワイヤーフレームと交互に表示", "FPS を表示",
            "既定値に戻す", "閉じる",
        ],
        "AUTO": ["しない", "3 分ごと", "10 分ごと", "30 分ごと", "1 時間ごと"],
        "CAMERA": ["しない", "1 分ごと", "2 分ごと", "3 分ごと", "休まず"],
        "QUALITY": ["標準", "高画質 (2x)", "最高画質 (4x)"],
    },
}

MENU_KEYS = [1000, 1001, 1002, 1003, 1004, 1005, 1008]
DIALOG_KEYS = list(range(1000, 1023))


def write(path, lines):
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le"))


def language_lines(texts):
    lines = ["[MENU]"]
    lines += [f"{key}={text}" for key, text in zip(MENU_KEYS, texts["MENU"], strict=True)]
    lines += ["", "[OPT_DIALOG]"]
    lines += [f"{key}={text}" for key, text in zip(DIALOG_KEYS, texts["DIALOG"], strict=True)]
    lines += [f"{1024 + i}={text}" for i, text in enumerate(texts["AUTO"])]
    lines += [f"{1029 + i}={text}" for i, text in enumerate(texts["CAMERA"])]
    lines += [f"{1035 + i}={text}" for i, text in enumerate(texts["QUALITY"])]
    return lines


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Lang")
    os.makedirs(folder, exist_ok=True)
    index = ["[FILES]"] + [f"{i}={code}" for i, (code, _) in enumerate(LANGUAGES)]
    index += ["", "[LANGUAGES]"] + [f"{i}={name}" for i, (_, name) in enumerate(LANGUAGES)]
    write(os.path.join(folder, "LANGUAGES.ini"), index)
    for code, _ in LANGUAGES:
        write(os.path.join(folder, f"{code}.ini"), language_lines(TEXTS[code]))


if __name__ == "__main__":
    main()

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

# COMMAND_LINE 1..15: the help of "skyvane --help": its heading, the verbs
# in the order the help lists them, and the exit codes.
COMMAND_LINE = {
    "EN": [
        "Commands to the running Skyvane:",
        "show a wallpaper: a .skvw file or a package folder (starts Skyvane if needed)",
        "the next wallpaper of the Wallpapers folder", "the previous wallpaper of the Wallpapers folder",
        "switch the live wallpaper off", "switch it on again (starts Skyvane if needed)", "switch it off, or on again",
        "save the current frame (JPEG; PNG or BMP by the name) and print the file", "move the camera to the next stop",
        "open the options", "open the tray menu at the cursor", "end Skyvane",
        "print the state as one line of key=value pairs", "show this help",
        "Exit codes: 0 done, 1 Skyvane is not running, 2 bad arguments or not a wallpaper, 3 refused.",
    ],
    "FR": [
        "Commandes pour Skyvane en cours d'exécution :",
        "afficher un fond d'écran : un fichier .skvw ou un dossier de paquet (démarre Skyvane si besoin)",
        "le fond d'écran suivant du dossier Wallpapers", "le fond d'écran précédent du dossier Wallpapers",
        "désactiver le fond d'écran animé", "le réactiver (démarre Skyvane si besoin)", "le désactiver, ou le réactiver",
        "enregistrer l'image actuelle (JPEG ; PNG ou BMP selon le nom) et afficher le fichier",
        "amener la caméra à la position suivante", "ouvrir les options",
        "ouvrir le menu de la zone de notification au curseur", "quitter Skyvane",
        "afficher l'état sur une ligne de paires clé=valeur", "afficher cette aide",
        "Codes de sortie : 0 fait, 1 Skyvane n'est pas lancé, 2 arguments incorrects ou pas un fond d'écran, 3 refusé.",
    ],
    "DE": [
        "Befehle an das laufende Skyvane:",
        "einen Hintergrund zeigen: eine .skvw-Datei oder einen Paketordner (startet Skyvane bei Bedarf)",
        "den nächsten Hintergrund des Ordners Wallpapers", "den vorigen Hintergrund des Ordners Wallpapers",
        "den Live-Hintergrund ausschalten", "ihn wieder einschalten (startet Skyvane bei Bedarf)",
        "ihn aus- oder wieder einschalten",
        "das aktuelle Bild speichern (JPEG; PNG oder BMP nach dem Namen) und die Datei ausgeben",
        "die Kamera zur nächsten Position bewegen", "die Optionen öffnen", "das Infobereichsmenü am Mauszeiger öffnen",
        "Skyvane beenden", "den Zustand als eine Zeile aus Schlüssel=Wert-Paaren ausgeben", "diese Hilfe zeigen",
        "Exitcodes: 0 erledigt, 1 Skyvane läuft nicht, 2 falsche Argumente oder kein Hintergrund, 3 abgelehnt.",
    ],
    "ES": [
        "Órdenes para Skyvane en ejecución:",
        "mostrar un fondo: un archivo .skvw o una carpeta de paquete (inicia Skyvane si hace falta)",
        "el fondo siguiente de la carpeta Wallpapers", "el fondo anterior de la carpeta Wallpapers",
        "desactivar el fondo animado", "activarlo de nuevo (inicia Skyvane si hace falta)",
        "desactivarlo o volver a activarlo",
        "guardar la imagen actual (JPEG; PNG o BMP según el nombre) y mostrar el archivo",
        "llevar la cámara a la posición siguiente", "abrir las opciones",
        "abrir el menú del área de notificación en el cursor", "cerrar Skyvane",
        "mostrar el estado en una línea de pares clave=valor", "mostrar esta ayuda",
        "Códigos de salida: 0 hecho, 1 Skyvane no se está ejecutando, 2 argumentos incorrectos o no es un fondo, "
        "3 rechazado.",
    ],
    "PT": [
        "Comandos para o Skyvane em execução:",
        "mostrar um papel de parede: um arquivo .skvw ou uma pasta de pacote (inicia o Skyvane se preciso)",
        "o próximo papel de parede da pasta Wallpapers", "o papel de parede anterior da pasta Wallpapers",
        "desativar o papel de parede animado", "ativá-lo de novo (inicia o Skyvane se preciso)",
        "desativá-lo, ou ativá-lo de novo",
        "salvar a imagem atual (JPEG; PNG ou BMP pelo nome) e mostrar o arquivo", "levar a câmera à próxima posição",
        "abrir as opções", "abrir o menu da área de notificação no cursor", "encerrar o Skyvane",
        "mostrar o estado em uma linha de pares chave=valor", "mostrar esta ajuda",
        "Códigos de saída: 0 feito, 1 o Skyvane não está em execução, 2 argumentos inválidos ou não é um papel de "
        "parede, 3 recusado.",
    ],
    "RU": [
        "Команды запущенному Skyvane:",
        "показать обои: файл .skvw или папку пакета (запускает Skyvane при необходимости)",
        "следующие обои из папки Wallpapers", "предыдущие обои из папки Wallpapers", "выключить живые обои",
        "снова включить их (запускает Skyvane при необходимости)", "выключить или снова включить их",
        "сохранить текущий кадр (JPEG; PNG или BMP по имени) и вывести имя файла",
        "перевести камеру к следующему ракурсу", "открыть параметры",
        "открыть меню значка в области уведомлений у курсора", "завершить Skyvane",
        "вывести состояние одной строкой пар ключ=значение", "показать эту справку",
        "Коды выхода: 0 выполнено, 1 Skyvane не запущен, 2 неверные аргументы или это не обои, 3 отказано.",
    ],
    "CN": [
        "发送给正在运行的 Skyvane 的命令：", "显示壁纸：一个 .skvw 文件或一个壁纸包文件夹（必要时启动 Skyvane）",
        "Wallpapers 文件夹中的下一张壁纸", "Wallpapers 文件夹中的上一张壁纸", "停用动态壁纸",
        "重新启用（必要时启动 Skyvane）", "停用或重新启用", "保存当前画面（JPEG；按文件名也可为 PNG 或 BMP）并输出文件名",
        "将镜头移到下一个位置", "打开选项", "在光标处打开托盘菜单", "退出 Skyvane", "以一行 键=值 的形式输出状态",
        "显示此帮助", "退出代码：0 完成，1 Skyvane 未运行，2 参数错误或不是壁纸，3 被拒绝。",
    ],
    "IN": [
        "चल रहे Skyvane के लिए कमांड:",
        "वॉलपेपर दिखाएँ: एक .skvw फ़ाइल या पैकेज फ़ोल्डर (ज़रूरत हो तो Skyvane शुरू करता है)",
        "Wallpapers फ़ोल्डर का अगला वॉलपेपर", "Wallpapers फ़ोल्डर का पिछला वॉलपेपर", "लाइव वॉलपेपर बंद करें",
        "उसे फिर से चालू करें (ज़रूरत हो तो Skyvane शुरू करता है)", "उसे बंद करें, या फिर से चालू करें",
        "मौजूदा फ़्रेम सहेजें (JPEG; नाम के अनुसार PNG या BMP) और फ़ाइल का नाम दिखाएँ", "कैमरे को अगली जगह पर ले जाएँ",
        "विकल्प खोलें", "कर्सर पर ट्रे मेनू खोलें", "Skyvane बंद करें", "स्थिति को कुंजी=मान जोड़ों की एक पंक्ति में दिखाएँ",
        "यह सहायता दिखाएँ", "निकास कोड: 0 हो गया, 1 Skyvane नहीं चल रहा, 2 गलत तर्क या वॉलपेपर नहीं, 3 अस्वीकार।",
    ],
    "JP": [
        "実行中の Skyvane へのコマンド:", "壁紙を表示: .skvw ファイルまたはパッケージ フォルダー (必要なら Skyvane を起動)",
        "Wallpapers フォルダーの次の壁紙", "Wallpapers フォルダーの前の壁紙", "ライブ壁紙を停止",
        "再び開始 (必要なら Skyvane を起動)", "停止、または再び開始",
        "現在の画面を保存 (JPEG。名前により PNG または BMP) してファイル名を表示", "カメラを次の位置へ移動",
        "オプションを開く", "カーソル位置にトレイ メニューを開く", "Skyvane を終了", "状態を キー=値 の組の 1 行で表示",
        "このヘルプを表示", "終了コード: 0 完了、1 Skyvane が実行されていない、2 引数が正しくないか壁紙ではない、3 拒否。",
    ],
}

MENU_KEYS = [1000, 1001, 1002, 1003, 1004, 1005, 1008]
DIALOG_KEYS = list(range(1000, 1023))


def write(path, lines):
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le"))


def language_lines(code):
    texts = TEXTS[code]
    lines = ["[MENU]"]
    lines += [f"{key}={text}" for key, text in zip(MENU_KEYS, texts["MENU"], strict=True)]
    lines += ["", "[OPT_DIALOG]"]
    lines += [f"{key}={text}" for key, text in zip(DIALOG_KEYS, texts["DIALOG"], strict=True)]
    lines += [f"{1024 + i}={text}" for i, text in enumerate(texts["AUTO"])]
    lines += [f"{1029 + i}={text}" for i, text in enumerate(texts["CAMERA"])]
    lines += [f"{1035 + i}={text}" for i, text in enumerate(texts["QUALITY"])]
    lines += ["", "[COMMAND_LINE]"]
    lines += [f"{1 + i}={text}" for i, text in enumerate(COMMAND_LINE[code])]
    return lines


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Lang")
    os.makedirs(folder, exist_ok=True)
    index = ["[FILES]"] + [f"{i}={code}" for i, (code, _) in enumerate(LANGUAGES)]
    index += ["", "[LANGUAGES]"] + [f"{i}={name}" for i, (_, name) in enumerate(LANGUAGES)]
    write(os.path.join(folder, "LANGUAGES.ini"), index)
    for code, _ in LANGUAGES:
        assert len(COMMAND_LINE[code]) == 15, code
        write(os.path.join(folder, f"{code}.ini"), language_lines(code))


if __name__ == "__main__":
    main()
